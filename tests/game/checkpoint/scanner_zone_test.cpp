/*
 * Checks how the scanner judges a body entering its trigger and how its siren drives the two
 * lamps. The verdict tests call the trigger handler directly with a worker's collider and read
 * lamps, text, siren and the worker's detection flag. The siren test instead advances frames of a
 * fixed length, because the lamps swap on accumulated time.
 */
#include "game/checkpoint/scanner_zone.h"

#include <gtest/gtest.h>

#include "tests/game/checkpoint/checkpoint_fixture.h"

namespace rr::checkpoint::test {
namespace {

class ScannerZoneTest : public CheckpointTest {
 protected:
  void SetUp() override {
    CheckpointTest::SetUp();
    BuildHub();
  }
  bool Red() const { return scanner->redLight->activeSelf(); }
  bool Green() const { return scanner->greenLight->activeSelf(); }
};

TEST_F(ScannerZoneTest, TheVerdictFollowsTheCarriedAndTheHiddenGoods) {
  // Stolen goods turn the lamp red whether carried or hidden, but only a hidden stolen item sets
  // the detection flag. An empty-handed worker gets no verdict at all, even when hiding loot, so
  // lamps and text stay as they were reset.
  struct Case {
    const char* name;
    ItemType carried, hidden;
    bool red, green, siren, detected;
    const char* text;
  } cases[] = {
      {"honest", ItemType::Legit, ItemType::None, false, true, false, false, "Clear"},
      {"stolen goods", ItemType::Stolen, ItemType::None, true, false, true, false, "Suspicious!"},
      {"honest with hidden loot", ItemType::Legit, ItemType::Stolen, true, false, true, true, "Suspicious!"},
      {"honest with a hidden honest item", ItemType::Legit, ItemType::Legit, false, true, false, false, "Clear"},
      {"empty-handed with hidden loot", ItemType::None, ItemType::Stolen, false, false, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one scanner, so lamps, text and siren are put back first; otherwise the
    // empty-handed row would show the verdict of the row before it.
    scanner->redLight->SetActive(false);
    scanner->greenLight->SetActive(false);
    scanner->resultText->text.clear();
    scanner->isFlashing = false;
    // Siren objects from earlier rows may still exist, so the check is on the increase and not on
    // the total.
    const int sirens = CountObjects("TempAudio_Siren");
    WorkerInventory* w = MakeWorker(c.carried, c.hidden);
    scanner->OnTriggerEnter(BodyOf(w));
    EXPECT_EQ(Red(), c.red);
    EXPECT_EQ(Green(), c.green);
    EXPECT_EQ(scanner->isFlashing, c.siren);
    EXPECT_EQ(CountObjects("TempAudio_Siren") - sirens, c.siren ? 1 : 0);
    EXPECT_EQ(w->hasHiddenItemDetected, c.detected);
    EXPECT_EQ(scanner->resultText->text, c.text);
  }
}

TEST_F(ScannerZoneTest, OnlyTheWorkerTagIsJudged) {
  WorkerInventory* w = MakeWorker(ItemType::Stolen);
  // A real worker without the tag is ignored here; the statue below is the reverse, with the tag
  // but no worker component, and must be ignored as well.
  w->gameObject()->tag = "Untagged";
  scanner->OnTriggerEnter(BodyOf(w));
  EXPECT_FALSE(Red());
  GameObject* statue = GameObject::Create("Statue");
  statue->tag = "Worker";
  scanner->OnTriggerEnter(*statue->AddComponent<CapsuleCollider>());  // tagged, but no worker
  EXPECT_FALSE(Red());
  EXPECT_FALSE(Green());
}

// With frames of 0.2 s the swap comes on the third frame (timer 0.6), and timing restarts at 0.
TEST_F(ScannerZoneTest, TheSirenSwapsTheLampsOnceTheIntervalIsReached) {
  scanner->ActivateSiren();
  // The second swap falls on the sixth frame, again three frames after the last, because the time
  // beyond the interval is dropped and not carried over.
  const struct {
    bool red;
  } frames[] = {{true}, {true}, {false}, {false}, {false}, {true}};
  for (const auto& f : frames) {
    world.Tick(0.2f);
    EXPECT_EQ(Red(), f.red);
    EXPECT_EQ(Green(), !f.red);
  }
  scanner->DeactivateSiren();
  // One more frame after stopping shows that the siren no longer switches a lamp back on.
  world.Tick(0.2f);
  EXPECT_FALSE(Red());
  EXPECT_FALSE(Green());

  // Text and button are set by hand so that their clearing by DisableAll can be seen.
  scanner->resultText->text = "Clear";
  hud->policeButton->interactable = true;
  scanner->DisableAll();
  EXPECT_EQ(scanner->resultText->text, "");
  EXPECT_FALSE(hud->policeButton->interactable);
}

}  // namespace
}  // namespace rr::checkpoint::test
