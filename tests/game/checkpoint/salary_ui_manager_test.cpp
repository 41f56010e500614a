/*
 * Drives the salary keypad from arming to payment and compares three things that can differ: the
 * keyed entries, the texts on screen and the stored factory cash. Selling goods raises the cash
 * and sets the salary limit; arming then lets digits into the salary or the bonus field. Enter
 * takes the total from the stored cash at once, while the worker is released only when the coins
 * have landed. Tests that check the stored cash write it themselves, because the arming helper
 * sets only the keypad's own ceiling.
 */
#include "game/checkpoint/salary_ui_manager.h"

#include <gtest/gtest.h>

#include "tests/game/checkpoint/checkpoint_fixture.h"

namespace rr::checkpoint::test {
namespace {

class SalaryUIManagerTest : public CheckpointTest {
 protected:
  void SetUp() override {
    CheckpointTest::SetUp();
    BuildHub();
  }
  // The keypad armed for a worker at the pay point, with the limit and cash ceiling given.
  WorkerInventory* ArmAt(float limit, int ceiling) {
    // The worker has to be heading for the pay point, or Enter pays nothing. The limit and ceiling
    // are set before PaySalary so that they are in place when the keypad is armed. The ceiling is
    // not written to the preferences, so a test can give the stored cash a different value.
    WorkerInventory* w = MakeWorker(ItemType::Legit);
    w->CurrentTargetPos = payPoint;
    keypad->maxSalaryAmount = limit;
    keypad->startingFactoryCash = ceiling;
    keypad->PaySalary();
    return w;
  }
  void Keys(std::initializer_list<int> keys) {
    for (int k : keys) digits[k]->Press();
  }
  // Taking a pointer to member lets one helper read whichever HUD panel a test or a table row
  // names.
  bool Shown(Ref<GameObject> MainUIManager::*panel) const { return (hud->*panel)->activeSelf(); }
  // A warning left over from an earlier step would make a later check pass without cause, so both
  // are hidden before a new round.
  void HidePanels() {
    hud->LowCashPanel->SetActive(false);
    hud->MaxSalaryWarningPanel->SetActive(false);
  }
};

TEST_F(SalaryUIManagerTest, StartShowsTheCashAndEmptyFields) {
  EXPECT_EQ(keypad->TotalCashTxt->text, "Factory Cash: 0");
  EXPECT_EQ(keypad->salaryText->text, "Salary: 0");
  EXPECT_EQ(keypad->bonusText->text, "Bonus: 0");
  EXPECT_EQ(keypad->finalSalaryText->text, "Total: 0");
  EXPECT_FALSE(keypad->PriceTxt->gameObject()->activeSelf());
}

// Goods priced 45: the cash rises by 45, the limit is 13.5, shown as 13, and 13 coins fly.
TEST_F(SalaryUIManagerTest, TheCreditAtTheStoreRaisesTheCashAndSetsTheLimit) {
  // 200 + 45 = 245 is both the stored cash and the keypad's ceiling. The limit of 13.5 is three
  // tenths of the price; the text and the coin count drop the fraction.
  PlayerPrefs::SetInt(PrefKeys::FactoryCoin, 200);
  keypad->ShowSalary(45);
  EXPECT_FLOAT_EQ(keypad->maxSalaryAmount, 13.5f);
  EXPECT_EQ(FactoryCash(), 245);
  EXPECT_EQ(keypad->startingFactoryCash, 245);
  EXPECT_EQ(keypad->TotalCashTxt->text, "Factory Cash: 245");
  EXPECT_EQ(keypad->PriceTxt->text, "Item Price: 45");
  EXPECT_EQ(keypad->SalaryTxt->text, "Worker Salary: 13");
  EXPECT_TRUE(keypad->PriceTxt->gameObject()->activeSelf());
  Run(0.25f);  // three batches: 5, 5 and 3
  EXPECT_EQ(CountObjects("Coin"), 13);
}

TEST_F(SalaryUIManagerTest, TheCashNeverPassesTheIntegerRange) {
  // 2147483600 + 99 would be 2147483699, which is 52 past the largest 32-bit signed integer, so
  // the sum has to stop at that limit instead of wrapping to a negative amount.
  PlayerPrefs::SetInt(PrefKeys::FactoryCoin, 2147483600);
  keypad->ShowSalary(99);
  EXPECT_EQ(FactoryCash(), 2147483647);
}

TEST_F(SalaryUIManagerTest, DigitsAreRefusedAboveTheLimitOrTheCash) {
  // The limit is 13.5 in each row. A refused digit leaves the entry as it was: 14 is over the
  // limit, so "1" stays. 135 breaks the limit under a ceiling of 500, but with a ceiling of 45 it
  // breaks both rules and only the low-cash panel shows, which fixes the order of the two checks.
  struct Case {
    const char* name;
    int ceiling;
    std::vector<int> keys;
    const char* salary;
    bool limitWarning, lowCash;
  } cases[] = {
      {"1 3 gives 13", 500, {1, 3}, "13", false, false},
      {"then 5 is past the limit", 500, {1, 3, 5}, "13", true, false},
      {"1 4 stops at 14", 500, {1, 4}, "1", true, false},
      {"past the cash first", 45, {1, 3, 5}, "13", false, true},
      {"0 then a digit replaces it", 500, {0, 7}, "7", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one keypad, so the previous entry is dropped before arming again.
    keypad->DisableSalary();
    HidePanels();
    ArmAt(13.5f, c.ceiling);
    for (int k : c.keys) digits[k]->Press();
    EXPECT_EQ(keypad->salaryEntry(), c.salary);
    EXPECT_EQ(Shown(&MainUIManager::MaxSalaryWarningPanel), c.limitWarning);
    EXPECT_EQ(Shown(&MainUIManager::LowCashPanel), c.lowCash);
  }
}

// With 100 in the cash and a salary of 10 a bonus of 90 fits exactly; 901 does not. And a
// bonus keyed first leaves the salary only what is left of the cash.
TEST_F(SalaryUIManagerTest, SalaryAndBonusTogetherNeverExceedTheCash) {
  ArmAt(50, 100);
  Keys({1, 0});
  keypad->SelectField(false);
  Keys({9, 0});
  EXPECT_EQ(keypad->bonusEntry(), "90");
  EXPECT_FALSE(Shown(&MainUIManager::LowCashPanel));
  // 10 + 901 = 911 is over 100, so the digit is refused and the total stays at 10 + 90 = 100.
  Keys({1});
  EXPECT_EQ(keypad->bonusEntry(), "90");
  EXPECT_TRUE(Shown(&MainUIManager::LowCashPanel));
  EXPECT_EQ(keypad->WorkerGivenSalary, 100);

  keypad->DisableSalary();
  HidePanels();
  ArmAt(13.5f, 100);
  keypad->SelectField(false);
  // The limit of 13.5 does not bind the bonus, so 90 is accepted. The salary may then be 1, for a
  // total of 91, and the cash, not the limit, refuses the 3.
  Keys({9, 0});
  keypad->SelectField(true);
  Keys({1, 3});
  EXPECT_EQ(keypad->salaryEntry(), "1");  // 13 + 90 would be 103
  EXPECT_TRUE(Shown(&MainUIManager::LowCashPanel));
  EXPECT_EQ(keypad->WorkerGivenSalary, 91);
}

TEST_F(SalaryUIManagerTest, ClearTakesTheLastDigitAndLeavesZero) {
  ArmAt(20, 100);
  Keys({7});
  // Removing the only digit gives "0" rather than an empty string, and clearing a zero changes
  // nothing, so the total can still be worked out.
  clearKey->Press();
  EXPECT_EQ(keypad->salaryEntry(), "0");
  clearKey->Press();
  EXPECT_EQ(keypad->salaryEntry(), "0");
  EXPECT_EQ(keypad->finalSalaryText->text, "Total: 0");
}

TEST_F(SalaryUIManagerTest, TheFieldsShowTheEntryAtTheNextBlinkWithTheActiveOneRed) {
  ArmAt(20, 100);
  EXPECT_EQ(keypad->salaryText->color, Color(1, 0, 0, 1));
  EXPECT_EQ(keypad->bonusText->color, Color(0, 0, 0, 1));
  EXPECT_EQ(keypad->salaryText->text, "Salary: ");  // arming blinks at once: cursor hidden
  // The total follows the keys immediately, but the field text and the let-pass button wait for
  // the cursor's next blink.
  Keys({1, 2});
  EXPECT_EQ(keypad->finalSalaryText->text, "Total: 12");
  EXPECT_EQ(keypad->salaryText->text, "Salary: ");
  EXPECT_FALSE(hud->letPassButton->interactable);
  Run(0.5f);
  EXPECT_EQ(keypad->salaryText->text, "Salary: 12|");
  EXPECT_EQ(keypad->bonusText->text, "Bonus: 0");
  EXPECT_TRUE(hud->letPassButton->interactable);
  // Changing the field repaints without waiting for a blink, so the salary loses its cursor within
  // this call.
  keypad->SelectField(false);
  EXPECT_EQ(keypad->bonusText->color, Color(1, 0, 0, 1));
  EXPECT_EQ(keypad->salaryText->text, "Salary: 12");
}

// Salary 12 and bonus 5: 17 leaves the cash, 17 coins fly to the hand, then the worker leaves.
TEST_F(SalaryUIManagerTest, EnterPaysTheTotalOnceAndLetsTheWorkerGoWhenTheCoinsLand) {
  PlayerPrefs::SetInt(PrefKeys::FactoryCoin, 100);
  WorkerInventory* w = ArmAt(20, 100);
  Keys({1, 2});
  keypad->SelectField(false);
  Keys({5});
  // The label already shows 100 - 17 = 83 while the stored cash is untouched; Enter is what makes
  // the two agree.
  EXPECT_EQ(keypad->TotalCashTxt->text, "Factory Cash: 83");
  EXPECT_EQ(FactoryCash(), 100);  // a preview only

  enterKey->Press();
  EXPECT_EQ(FactoryCash(), 83);
  EXPECT_EQ(keypad->TotalCashTxt->text, "Factory Cash: 83");
  EXPECT_FALSE(keypad->CanPaySalaryNow());
  enterKey->Press();  // again while the coins fly
  // At this moment all 17 coins exist and the worker is still held at the pay point. Neither the
  // second Enter nor the let-pass button may take another 17 from the cash.
  Run(0.35f);
  hud->letPassButton->Press();
  EXPECT_FALSE(hud->letPassButton->interactable);
  EXPECT_EQ(FactoryCash(), 83);
  EXPECT_EQ(CountObjects("Coin"), 17);
  EXPECT_EQ(w->CurrentTargetPos.get(), payPoint);
  Run(1);
  EXPECT_EQ(w->CurrentTargetPos.get(), exitPoint);
  EXPECT_EQ(keypad->salaryText->text, "Salary: 0");
  EXPECT_EQ(FactoryCash(), 83);
}

TEST_F(SalaryUIManagerTest, CoinsLandingAfterTheWorkerHasGoneLetNobodyPass) {
  PlayerPrefs::SetInt(PrefKeys::FactoryCoin, 100);
  WorkerInventory* w = ArmAt(20, 100);
  Keys({9});
  enterKey->Press();
  // The payment has already been made, so 100 - 9 = 91 stands. The landing coins must cope with a
  // worker that is gone, and must not open the completion panel.
  world.Destroy(w->gameObject());
  Run(1.5f);
  EXPECT_EQ(hub->CurrentWorker.get(), nullptr);
  EXPECT_EQ(FactoryCash(), 91);
  EXPECT_EQ(CountObjects("Coin"), 0);
  EXPECT_FALSE(hud->CompletePanel->activeSelf());
}

TEST_F(SalaryUIManagerTest, APaymentOfNothingLetsTheWorkerGoAtOnce) {
  PlayerPrefs::SetInt(PrefKeys::FactoryCoin, 50);
  WorkerInventory* w = ArmAt(20, 50);
  // With nothing keyed the total is 0, so there is no coin flight to wait for and the worker's
  // target changes within the press.
  enterKey->Press();
  EXPECT_EQ(w->CurrentTargetPos.get(), exitPoint);
  EXPECT_EQ(FactoryCash(), 50);
  EXPECT_EQ(CountObjects("TempAudio_Cash"), 0);
}

TEST_F(SalaryUIManagerTest, NoPaymentWithoutAWaitingWorkerOrAfterAReport) {
  PlayerPrefs::SetInt(PrefKeys::FactoryCoin, 60);
  Keys({5});  // not armed: nothing
  EXPECT_EQ(keypad->finalSalaryText->text, "Total: 0");
  enterKey->Press();
  EXPECT_EQ(FactoryCash(), 60);

  WorkerInventory* w = ArmAt(20, 60);
  Keys({9});
  w->PerformPoliceRaid();  // reporting disarms the keypad
  Keys({9});
  enterKey->Press();
  EXPECT_EQ(FactoryCash(), 60);
  EXPECT_EQ(keypad->salaryEntry(), "0");

  WorkerInventory* walking = ArmAt(20, 60);
  // Here the worker's target alone is changed after arming, which shows that payment depends on
  // where the worker is heading and not just on an armed keypad.
  walking->CurrentTargetPos = exitPoint;  // already on its way out
  Keys({4});
  enterKey->Press();
  EXPECT_EQ(FactoryCash(), 60);
}

TEST_F(SalaryUIManagerTest, DigitsTypedPastAnySensibleLengthStayWithinTheCash) {
  ArmAt(1e9f, 2147483647);
  keypad->SelectField(false);
  // Nine nines fit under the ceiling of 2147483647; a tenth would make 9999999999, more than the
  // cash and more than an int can hold. The remaining 31 presses must be refused without
  // overflowing.
  for (int i = 0; i < 40; ++i) digits[9]->Press();
  EXPECT_EQ(keypad->bonusEntry(), "999999999");
  EXPECT_TRUE(Shown(&MainUIManager::LowCashPanel));
  EXPECT_EQ(keypad->WorkerGivenSalary, 999999999);
}

}  // namespace
}  // namespace rr::checkpoint::test
