/*
 * Checks that an escape lowers trust and a catch raises it, both kept within 0 to 100, with the
 * slider showing the value as a fraction. An escape that leaves trust at 20 or less also draws for
 * a raid.
 */
#include "game/checkpoint/trust_meter_manager.h"

#include <gtest/gtest.h>

#include "tests/game/checkpoint/checkpoint_fixture.h"

namespace rr::checkpoint::test {
namespace {

class TrustMeterManagerTest : public CheckpointTest {
 protected:
  void SetUp() override {
    CheckpointTest::SetUp();
    BuildHub();
    GameObject* cell = GameObject::Create("Cell");
    hub->prisonManager = {cell->AddComponent<PrisonManager>()};
    police->raidChance = 1;  // every draw raids, so a draw shows as a raid
  }
};

TEST_F(TrustMeterManagerTest, AnEscapeLowersTrustAndAtTwentyOrLessDrawsForARaid) {
  EXPECT_EQ(trust->trust, 100);
  EXPECT_FLOAT_EQ(trust->trustSlider->value(), 1);
  // 30 - 10 = 20 draws, so the threshold is included, while 21 does not. 5 - 10 stops at 0.
  const struct {
    int from, loss, to;
    bool draws;
  } cases[] = {{100, 20, 80, false}, {30, 10, 20, true}, {5, 10, 0, true}, {21, 0, 21, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    // A cell selected in the previous row would look like a new draw.
    police->SelectedPrisonManager.reset();
    trust->trust = c.from;
    trust->trustLossPerThief = c.loss;
    trust->ThiefEscaped();
    EXPECT_EQ(trust->trust, c.to);
    EXPECT_FLOAT_EQ(trust->trustSlider->value(), c.to / 100.0f);
    EXPECT_EQ(static_cast<bool>(police->SelectedPrisonManager), c.draws);
  }
}

TEST_F(TrustMeterManagerTest, ACatchRaisesTrustUpToTheTop) {
  // A catch adds 5: 98 would become 103 and is cut to 100, while 50 becomes 55.
  trust->trust = 98;
  trust->ThiefCaught();
  EXPECT_EQ(trust->trust, 100);
  trust->trustSlider.reset();  // a meter without a slider still counts
  trust->trust = 50;
  trust->ThiefCaught();
  EXPECT_EQ(trust->trust, 55);
}

}  // namespace
}  // namespace rr::checkpoint::test
