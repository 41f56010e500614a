/*
 * Tests the prize wheel: which segment an angle names, how a spin eases out, and how it is paid
 * for and rewarded. Open builds a panel with eight prizes by default and ticks once; a press then
 * spends the free spin or, when that is gone, asks for a rewarded video whose reward starts the
 * spin. The prize is credited only when the wheel stops, and the expected amount is worked out
 * from segmentUnderPointer rather than from a fixed random outcome.
 */
#include "game/frontend/wheel_spin_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_synthesizer.h"
#include "engine/core/random.h"
#include "game/foundation/pref_manager.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace rr {
namespace {

class WheelTest : public test::FrontendTest {
 protected:
  WheelSpinManager* wheel = nullptr;
  GameObject* adIcon = nullptr;

  void Open(std::vector<std::string> rewards = {"100", "200", "300", "400", "500", "600", "700", "800"}) {
    {
      World::BuildScope scope(world);
      GameObject* panel = GameObject::Create("SpinPanel");
      wheel = panel->AddComponent<WheelSpinManager>();
      wheel->wheelTransform = GameObject::Create("Wheel", panel->transform())->transform();
      wheel->spinButton = MakeButton("SpinBtn", panel->transform());
      wheel->backButton = MakeButton("BackBtn", panel->transform());
      adIcon = GameObject::Create("AdIcon", wheel->spinButton->transform());
      wheel->AdIcon = adIcon;
      wheel->rewards = std::move(rewards);
      auto* sound = GameObject::Create("SpinSound", panel->transform())->AddComponent<AudioSource>();
      sound->playOnAwake = false;
      sound->clip = AudioSynthesizer::Build(ClipRecipe::Loop("Spin", 12, {900}, 1));
      wheel->SpinAudioSource = sound;
    }
    world.Tick(kFrame);
  }
  bool ButtonsOn() const { return wheel->spinButton->interactable && wheel->backButton->interactable; }
};

TEST(WheelRules, TheFinalAngleNamesTheSegmentUnderThePointer) {
  // Angles outside one turn wrap first: -60 and 300 both name segment 6, and -3610 is ten turns
  // back plus 10 degrees, the same as 350, in segment 7.
  struct Case {
    float z;
    int n, segment;
  } cases[] = {{0, 8, 7}, {300, 8, 6}, {10, 8, 0}, {360, 8, 7}, {-60, 8, 6}, {-3610, 8, 7}, {0, 4, 0}, {0, 1, 0}};
  for (const Case& c : cases) EXPECT_EQ(WheelSpinManager::SegmentAt(c.z, c.n), c.segment) << c.z << " / " << c.n;
  // 1 - (1 - 0.5)^3 = 0.875: halfway through the time, seven eighths of the turn is done.
  EXPECT_FLOAT_EQ(WheelSpinManager::EaseOutCubic(0.5f), 0.875f);
}

TEST_F(WheelTest, TheFreeSpinTurnsClockwiseEasingOutAndPaysTheSegmentUnderThePointer) {
  Random::InitState(7);
  Open();
  EXPECT_FALSE(adIcon->activeSelf());
  wheel->spinButton->Press();
  wheel->spinButton->Press();  // a double tap spins once
  EXPECT_TRUE(wheel->isSpinning());
  EXPECT_EQ(OnDisk("HasFreeSpin"), 0) << "used up as it starts";
  EXPECT_FALSE(ButtonsOn());
  const float total = wheel->totalTurn();
  // A spin is 5 to 7 full turns, up to 7 further segments of 45 degrees, and half a segment, which
  // gives 1822.5 to 2857.5 degrees.
  EXPECT_GE(total, 5 * 360 + 22.5f);
  EXPECT_LE(total, 7 * 360 + 7 * 45 + 22.5f);

  // This is half of a five-second spin, so the share turned must equal EaseOutCubic(0.5).
  Run(2.5f);
  EXPECT_NEAR(wheel->turned() / total, 0.875f, 0.01f);
  AudioSource* sound = wheel->SpinAudioSource.get();
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_FLOAT_EQ(sound->volume, 1);
  Run(1.9f);  // 4.4 s: faded out
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_EQ(PrefManager::Coins(), 45000) << "nothing before the wheel stops";
  Run(0.7f);
  EXPECT_FALSE(wheel->isSpinning());
  const int segment = wheel->segmentUnderPointer;
  EXPECT_EQ(segment, WheelSpinManager::SegmentAt(wheel->wheelTransform->localEulerAngles().z, 8));
  EXPECT_EQ(PrefManager::Coins(), 45000 + 100 * (segment + 1));
  EXPECT_EQ(OnDisk("Coins"), 45000 + 100 * (segment + 1)) << "credited and saved";
  EXPECT_TRUE(ButtonsOn());
  EXPECT_FALSE(wheel->hasFreeSpin());
}

TEST_F(WheelTest, LaterSpinsCostAVideoAndAVideoThatPaysNothingSpinsNothing) {
  PlayerPrefs::SetInt("HasFreeSpin", 0);
  Ads();
  Open();
  EXPECT_TRUE(adIcon->activeSelf());
  wheel->spinButton->Press();
  Answer(PresenterAnswer::Close);
  EXPECT_FALSE(wheel->isSpinning());
  EXPECT_TRUE(ButtonsOn());
  wheel->spinButton->Press();
  Answer(PresenterAnswer::Watch);
  EXPECT_GT(wheel->totalTurn(), 0) << "the reward started the spin";
  Run(6);
  EXPECT_GT(PrefManager::Coins(), 45000);
  // A reward callback left registered could fire again on a later video.
  EXPECT_TRUE(AdmobAdsManager::NotifyReward.empty()) << "one video, one spin";
}

TEST_F(WheelTest, WithoutAnAdServiceTheUsedWheelDoesNothing) {
  PlayerPrefs::SetInt("HasFreeSpin", 0);
  Open();
  wheel->spinButton->Press();
  EXPECT_FALSE(wheel->isSpinning());
  EXPECT_TRUE(adIcon->activeSelf()) << "left as it was";
}

TEST_F(WheelTest, BadPrizesAndNoSegmentsNeverLeaveADeadPanel) {
  // None of these entries is a positive number, so wherever the wheel stops the balance stays put
  // and the buttons must still come back.
  Open({"lots", "lots", "-5", "0"});
  wheel->Spin();
  Run(5.2f);
  EXPECT_FALSE(wheel->isSpinning());
  EXPECT_TRUE(ButtonsOn());
  EXPECT_EQ(PrefManager::Coins(), 45000);
  EXPECT_TRUE(log.Contains("is not a number of coins"));

  world.DestroySceneObjects();
  // The first part used up the free spin; without giving it back, the refusal could come from the
  // absent ad service instead of the empty list.
  PlayerPrefs::SetInt("HasFreeSpin", 1);
  Open({});
  wheel->Spin();
  EXPECT_FALSE(wheel->isSpinning());
  EXPECT_TRUE(ButtonsOn());
  EXPECT_TRUE(log.Contains("no segments"));
}

}  // namespace
}  // namespace rr
