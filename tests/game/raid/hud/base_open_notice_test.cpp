/*
 * Checks that a notice names the base that has just opened, hides itself after about three
 * seconds, and appears again when ChooseNextBase switches to the next one.
 */
#include "game/raid/hud/base_open_notice.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/raid/bases/base_cycle_manager.h"
#include "tests/game/raid/economy_fixture.h"

namespace rr::testing {
namespace {

class BaseOpenNoticeTest : public EconomyFixture {};

TEST_F(BaseOpenNoticeTest, EverySwitchNamesTheOpenBaseForAFewSeconds) {
  HomeBaseZone* west = MakeBase("West", MakeGuard("WestGuard"), 1);
  HomeBaseZone* east = MakeBase("East", MakeGuard("EastGuard"), 1);
  BaseCycleManager* cycle = nullptr;
  BaseOpenNotice* notice = nullptr;
  {
    World::BuildScope scope(world);
    cycle = GameObject::Create("BaseCycleManager")->AddComponent<BaseCycleManager>();
    // A fixed order makes West the first to open, which the first expected text depends on.
    cycle->useRandomOrder = false;
    cycle->allBases = {west, east};
    notice = GameObject::Create("BaseOpenNotice")->AddComponent<BaseOpenNotice>();
    notice->noticeText = GameObject::Create("NoticeText")->AddComponent<Text>();
    // Only West is given a name, so the switch to East has to fall back on the general wording.
    notice->baseNames = {{west, "West base"}};
  }
  world.Tick(0.02f);
  EXPECT_EQ(notice->noticeText->text, "West base is open!");
  EXPECT_TRUE(notice->noticeText->gameObject()->activeSelf());
  Run(3.1f);
  EXPECT_FALSE(notice->noticeText->gameObject()->activeSelf());

  // The notice is hidden by now, so seeing it active again below is the work of this switch.
  cycle->ChooseNextBase();
  world.Tick(0.02f);
  EXPECT_EQ(notice->noticeText->text, "A base is open!");  // no name given for it
  EXPECT_TRUE(notice->noticeText->gameObject()->activeSelf());
}

}  // namespace
}  // namespace rr::testing
