/*
 * Keeps two typed entries as text, weighs them as numbers against the salary limit and the cash,
 * and writes the cash through the ledger at the credit and at the payment. ShowSalary has to come
 * first, because it sets the limit and the cash ceiling that the digit keys are tested against.
 * PaySalary then arms the keypad, accepted digits refresh WorkerGivenSalary through
 * CalculateSalary, and OnEnter deducts that number. CanPaySalary gates the digit keys, the total
 * and the payment. DisableSalary puts entries, total and flag back for the next worker.
 */
#include "game/checkpoint/salary_ui_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/text.h"
#include "game/checkpoint/camera_controller.h"
#include "game/checkpoint/game_manager.h"
#include "game/checkpoint/main_ui_manager.h"
#include "game/checkpoint/sound_manager.h"
#include "game/checkpoint/store_zone.h"
#include "game/checkpoint/worker_inventory.h"
#include "game/foundation/coin_ledger.h"

namespace rr::checkpoint {

namespace {

const Color kActiveField(1, 0, 0, 1);
const Color kIdleField(0, 0, 0, 1);

// An entry as a number; 0 when it does not parse.
double Parse(const std::string& entry) {
  // An empty entry, such as a field just selected, fails to parse and so counts as 0. The same
  // goes for a number too large for a double.
  double value = 0;
  const auto r = std::from_chars(entry.data(), entry.data() + entry.size(), value);
  return r.ec == std::errc() ? value : 0.0;
}

// The factory cash after adding delta: held to 0 .. the 32-bit maximum.
std::int32_t CashAfter(std::int32_t cash, std::int64_t delta) { return std::max(0, Mathf::SaturatingAdd(cash, delta)); }

// Moves the stored factory cash to `cash` through the ledger, for the rule `cause`.
void StoreCash(std::int32_t cash, CoinCause cause) {
  // The ledger takes a difference, not a new balance, so it is worked out from the raw balance. If
  // that were -20 and cash 50, the change would be 70, which lands on 50. The subtraction is done
  // in 64 bits so it cannot overflow.
  CoinLedger::Change(CoinAccount::FactoryCoin, cause,
                     std::int64_t{cash} - CoinLedger::Balance(CoinAccount::FactoryCoin));
}

// "45" for a whole number, else the shortest form that reads back ("13.5").
std::string PlainNumber(float value) {
  // The bound of 1e9 keeps the cast to long long in range. Infinities, NaN and larger values take
  // the path below, where 32 characters are ample for a float's shortest form.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e9f)
    return std::to_string(static_cast<long long>(value));
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

void SetText(const Ref<Text>& text, const std::string& value) {
  if (Text* t = text.get()) t->text = value;
}

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* g = object.get()) g->SetActive(shown);
}

MainUIManager* Hud() {
  GameManager* hub = GameManager::Instance();
  return hub ? hub->uiManager.get() : nullptr;
}

// Takes a pointer to a member so the caller can name a clip without holding the manager; with no
// manager in the scene nothing plays.
void PlayClip(AudioClipPtr SoundManager::*clip) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundAtSpecificPos(sound->*clip);
}

// Looks for the canvas on the text's direct parent and no higher, so a text nested deeper yields
// null.
Canvas* CanvasAbove(const Text* text) {
  Transform* parent = text ? text->transform()->parent() : nullptr;
  return parent ? parent->gameObject()->GetComponent<Canvas>() : nullptr;
}

}  // namespace

std::int32_t SalaryUIManager::FactoryCash() { return std::max(0, CoinLedger::Balance(CoinAccount::FactoryCoin)); }

// ---- Start ----

void SalaryUIManager::Start() {
  SetText(TotalCashTxt, FactoryCashPrefix + std::to_string(FactoryCash()));
  if (Text* price = PriceTxt.get()) price->gameObject()->SetActive(false);
  SetText(salaryText, "Salary: 0");
  SetText(bonusText, "Bonus: 0");
  SetText(finalSalaryText, "Total: 0");

  // The index is captured by value, so each key keeps its own number after the loop has moved on.
  for (int i = 0; i < static_cast<int>(numberButtons.size()); ++i)
    if (Button* key = numberButtons[i].get()) key->onClick.AddListener(this, [this, i] { OnNumberButtonClick(i); });
  if (Button* enter = calculateButton.get())
    enter->onClick.AddListener(this, [this] {
      // The total is refreshed before paying, because OnEnter deducts WorkerGivenSalary as it
      // stands and does not read the entries itself.
      CalculateSalary();
      OnEnter();
    });
  if (Button* clear = clearButton.get()) clear->onClick.AddListener(this, [this] { ClearInputs(); });
}

// ---- The credit at the store ----

void SalaryUIManager::ShowSalary(float Price) {
  // Clamped before the cast, since converting an out-of-range float to an integer is undefined.
  // CashAfter then turns a negative price into 0 and cuts the fraction-free rest to 32 bits: 45.7
  // becomes 45, while NaN or infinity gives 0.
  const std::int32_t wholePrice = std::isfinite(Price) ? CashAfter(0, static_cast<std::int64_t>(std::clamp(Price, -1e10f, 1e10f))) : 0;
  // The limit keeps its fraction: a whole price of 45 gives 13.5, so a salary of 13 passes and 14
  // does not. The label below uses integer division and shows 13.
  maxSalaryAmount = static_cast<float>(wholePrice) * 30.0f / 100.0f;

  GameManager* hub = GameManager::Instance();
  if (hub) {
    Transform* keeper = hub->StoreZone ? hub->StoreZone->StoreKeeper.get() : nullptr;
    Text* cash = TotalCashTxt.get();
    StartCoroutine(hub->SpawnCoinsDelay(keeper, cash ? cash->transform() : nullptr, static_cast<int>(maxSalaryAmount),
                                        CanvasAbove(cash), {}));
  }

  // The credit does not wait for the coins started above, and it is made even when there is no hub
  // to fly them.
  const std::int32_t cash = CashAfter(FactoryCash(), wholePrice);
  StoreCash(cash, CoinCause::StoreCredit);
  // Stays fixed while the player types; both the low-cash check and the previewed cash are worked
  // out from it.
  startingFactoryCash = cash;

  SetText(TotalCashTxt, FactoryCashPrefix + std::to_string(cash));
  SetText(PriceTxt, PricePrefix + PlainNumber(Price));
  SetText(SalaryTxt, LimitPrefix + std::to_string(static_cast<std::int64_t>(wholePrice) * 30 / 100));
  if (Text* price = PriceTxt.get()) price->gameObject()->SetActive(true);
}

// ---- Arming and disarming ----

void SalaryUIManager::PaySalary() {
  // Stops an earlier blink first, or arming twice would leave two loops toggling the same
  // showCursor.
  if (blink_) StopCoroutine(blink_);
  blink_ = StartCoroutine(BlinkCursor());
  // Old listeners go before new ones are added, because AddClickListenerToText appends and
  // repeated arming would otherwise stack them.
  RemoveEventTriggers(salaryText);
  RemoveEventTriggers(bonusText);
  AddClickListenerToText(salaryText, true);
  AddClickListenerToText(bonusText, false);
  UpdateActiveFieldVisual();
  SetFieldsTakeTaps(true);
  CanPaySalary = true;
}

void SalaryUIManager::DisableSalary() {
  if (blink_) StopCoroutine(blink_);
  // The handle is emptied so that a later PaySalary does not try to stop a coroutine that has
  // already been stopped.
  blink_ = {};
  RemoveEventTriggers(salaryText);
  RemoveEventTriggers(bonusText);
  SetFieldsTakeTaps(false);
  for (const Ref<Text>* field : {&salaryText, &bonusText})
    if (Text* t = field->get()) t->color = kIdleField;

  // Written directly and not through UpdateCursor, which would show the active salary field as
  // blank with a cursor instead of 0.
  SetText(salaryText, "Salary: 0");
  SetText(bonusText, "Bonus: 0");
  SetText(finalSalaryText, "Total: 0");
  currentSalaryInput = "0";
  currentBonusInput = "0";
  isSalaryActive = true;

  if (MainUIManager* hud = Hud()) SetShown(hud->MaxSalaryWarningPanel, false);
  SetText(SalaryTxt, "");
  SetText(PriceTxt, "");
  WorkerGivenSalary = 0;
  CanPaySalary = false;  // a reported worker can no longer be paid and let go
}

// Reuses the text's EventTrigger when there is one, so repeated arming does not pile up
// components.
void SalaryUIManager::AddClickListenerToText(const Ref<Text>& text, bool isSalary) {
  Text* t = text.get();
  if (!t) return;
  auto* trigger = t->GetComponent<EventTrigger>();
  if (!trigger) trigger = t->gameObject()->AddComponent<EventTrigger>();
  trigger->onPointerClick.AddListener(this, [this, isSalary] { SelectField(isSalary); });
}

// Empties the click listeners but leaves the trigger component in place for the next arming.
void SalaryUIManager::RemoveEventTriggers(const Ref<Text>& text) {
  if (Text* t = text.get())
    if (auto* trigger = t->GetComponent<EventTrigger>()) trigger->onPointerClick.RemoveAllListeners();
}

void SalaryUIManager::SetFieldsTakeTaps(bool on) {
  for (const Ref<Text>* field : {&salaryText, &bonusText})
    if (Text* t = field->get()) t->raycastTarget = on;
}

void SalaryUIManager::UpdateActiveFieldVisual() {
  if (Text* t = salaryText.get()) t->color = isSalaryActive ? kActiveField : kIdleField;
  if (Text* t = bonusText.get()) t->color = isSalaryActive ? kIdleField : kActiveField;
}

void SalaryUIManager::SelectField(bool isSalary) {
  isSalaryActive = isSalary;
  UpdateActiveFieldVisual();
  std::string& entry = isSalary ? currentSalaryInput : currentBonusInput;
  // A lone 0 is dropped so that the first digit replaces it: 0 then 5 reads 5, not 05. The empty
  // entry still counts as 0 in Parse.
  if (entry == "0") entry.clear();
  UpdateCursor();
}

// ---- The fields ----

Coroutine SalaryUIManager::BlinkCursor() {
  // The loop has no exit of its own; PaySalary and DisableSalary end it through blink_. Its
  // regular UpdateCursor also brings a newly typed digit and the let-pass button up to date, since
  // the digit keys do not redraw the fields themselves.
  for (;;) {
    showCursor = !showCursor;
    UpdateCursor();
    co_await WaitForSeconds(cursorBlinkInterval);
  }
}

void SalaryUIManager::UpdateCursor() {
  // The active field shows its digits and, on alternate blinks, the cursor: 12 reads as "12|" and
  // then "12". An active 0 shows as blank, while an inactive empty entry shows as 0.
  auto shown = [this](const std::string& entry, bool active) {
    if (active) return (entry == "0" ? std::string() : entry) + (showCursor ? Cursor : "");
    return entry.empty() ? std::string("0") : entry;
  };
  SetText(salaryText, SalaryPrefix + shown(currentSalaryInput, isSalaryActive));
  SetText(bonusText, BonusPrefix + shown(currentBonusInput, !isSalaryActive));
  // Let-pass offers a payment only while there is one to make.
  if (MainUIManager* hud = Hud())
    if (Button* letPass = hud->letPassButton.get())
      letPass->interactable = CanPaySalary && Parse(currentSalaryInput) + Parse(currentBonusInput) > 0;
}

void SalaryUIManager::OnNumberButtonClick(int number) {
  if (!CanPaySalary) return;
  PlayClip(&SoundManager::MobileBtnClickSound);
  MainUIManager* hud = Hud();
  const std::string digits = std::to_string(number);
  // The digit is tried on a candidate first, so a refused key leaves the entry's value as it was.
  // With cash 145, bonus 140 and salary 1, typing 0 would make 10 + 140 = 150, which is refused
  // and leaves the salary at 1.
  if (isSalaryActive) {
    if (currentSalaryInput == "0") currentSalaryInput.clear();
    const std::string candidate = currentSalaryInput + digits;
    const double value = Parse(candidate);
    // Checked together with the bonus, so the two never add up past the cash.
    if (value + Parse(currentBonusInput) > startingFactoryCash) return RefuseForLowCash();
    // Reached once the cash suffices. Over the limit, the digit is dropped and the warning shown;
    // the next accepted salary digit hides it again.
    const bool withinLimit = value <= maxSalaryAmount;
    if (withinLimit) currentSalaryInput = candidate;
    if (hud) SetShown(hud->MaxSalaryWarningPanel, !withinLimit);
  } else {
    // The bonus has no limit of its own; the cash left beside the salary is its bound.
    if (currentBonusInput == "0") currentBonusInput.clear();
    const std::string candidate = currentBonusInput + digits;
    const double value = Parse(candidate);
    if (Parse(currentSalaryInput) + value > startingFactoryCash) return RefuseForLowCash();
    currentBonusInput = candidate;
  }
  CalculateSalary();
}

// The panel opens even when LowCashTxt is not set, with whatever text it already carries.
void SalaryUIManager::RefuseForLowCash() {
  SetText(LowCashTxt, "Not enough factory cash!\nSalary + bonus can be at most " + std::to_string(startingFactoryCash) + ".");
  if (MainUIManager* hud = Hud()) SetShown(hud->LowCashPanel, true);
}

void SalaryUIManager::CalculateSalary() {
  if (!CanPaySalary) return;
  // Capped at 4e9 so the cast to 64 bits is in range; CashAfter then holds the result to the
  // 32-bit maximum.
  const double total = std::trunc(Parse(currentSalaryInput) + Parse(currentBonusInput));
  WorkerGivenSalary = CashAfter(0, static_cast<std::int64_t>(std::min(total, 4.0e9)));
  SetText(finalSalaryText, TotalPrefix + std::to_string(WorkerGivenSalary));
  // A preview: the stored cash does not change until OnEnter. With 145 at the credit, a salary of
  // 13 and a bonus of 20, the total reads 33 and the cash 112.
  SetText(TotalCashTxt,
          FactoryCashPrefix + std::to_string(std::max<std::int64_t>(0, std::int64_t{startingFactoryCash} - WorkerGivenSalary)));
}

void SalaryUIManager::ClearInputs() {
  std::string& entry = isSalaryActive ? currentSalaryInput : currentBonusInput;
  // Deletes one digit of the active field, not the whole entry: 12 becomes 1, and 1 becomes 0 by
  // way of the empty string.
  if (!entry.empty()) entry.pop_back();
  if (entry.empty()) entry = "0";
  UpdateCursor();
  if (MainUIManager* hud = Hud()) SetShown(hud->MaxSalaryWarningPanel, false);
  CalculateSalary();
}

// ---- Paying ----

bool SalaryUIManager::WorkerWaitsAtPayPoint() const {
  // Goes by the worker's current target, not by its distance. PayDestination is tested for null
  // first, because two unset references would otherwise compare equal and pass for a waiting
  // worker.
  GameManager* hub = GameManager::Instance();
  const WorkerInventory* worker = hub ? hub->CurrentWorker.get() : nullptr;
  return worker && !worker->visitEnded() && worker->PayDestination &&
         worker->CurrentTargetPos.get() == worker->PayDestination.get();
}

void SalaryUIManager::OnEnter() {
  // Only one payment per wait at the pay point: a second press while the coins fly, or a press
  // with nobody there, takes nothing.
  if (!CanPaySalary || !WorkerWaitsAtPayPoint()) return;
  // Disarmed before anything is deducted, so from here digits and the total are ignored as well
  // and WorkerGivenSalary keeps the amount being paid.
  CanPaySalary = false;

  GameManager* hub = GameManager::Instance();
  if (CameraController* camera = hub ? hub->cameraController.get() : nullptr) camera->ReturnToDefaultView();
  PlayClip(&SoundManager::ButtonClickSound);
  if (MainUIManager* hud = Hud()) SetShown(hud->MaxSalaryWarningPanel, false);

  // Deducts from the stored cash as it is now, not from startingFactoryCash. The amount is widened
  // to 64 bits before the sign is changed.
  const std::int32_t cash = CashAfter(FactoryCash(), -std::int64_t{WorkerGivenSalary});
  StoreCash(cash, CoinCause::Salary);
  PlayerPrefs::Save();
  SetText(TotalCashTxt, FactoryCashPrefix + std::to_string(cash));

  // The callback keeps a reference to this worker and does not ask the hub again, since
  // CurrentWorker may be someone else when the coins land. It is tested there in case the worker
  // has gone by then.
  Ref<WorkerInventory> worker = hub ? hub->CurrentWorker : Ref<WorkerInventory>();
  if (!hub) return;
  Text* cashText = TotalCashTxt.get();
  StartCoroutine(hub->SpawnCoinsDelay(cashText ? cashText->transform() : nullptr,
                                      worker ? worker->handSlot.get() : nullptr, WorkerGivenSalary, CanvasAbove(cashText),
                                      [worker] {
                                        if (WorkerInventory* w = worker.get()) w->LetPass();
                                      }));
}

void SalaryUIManager::Describe(Inspector& in) const {
  in.Field("TotalCashTxt", TotalCashTxt);
  in.Field("PriceTxt", PriceTxt);
  in.Field("SalaryTxt", SalaryTxt);
  in.Field("displayDuration", displayDuration);
  in.Field("salaryText", salaryText);
  in.Field("bonusText", bonusText);
  in.Field("finalSalaryText", finalSalaryText);
  in.BeginArray("numberButtons");
  for (const auto& b : numberButtons) in.Field("", b);
  in.EndArray();
  in.Field("calculateButton", calculateButton);
  in.Field("clearButton", clearButton);
  in.Field("currentSalaryInput", currentSalaryInput);
  in.Field("currentBonusInput", currentBonusInput);
  in.Field("isSalaryActive", isSalaryActive);
  in.Field("showCursor", showCursor);
  in.Field("cursorBlinkInterval", cursorBlinkInterval);
  in.Field("CameraPos", CameraPos);
  in.Field("maxSalaryAmount", maxSalaryAmount);
  in.Field("CanPaySalary", CanPaySalary);
  in.Field("WorkerGivenSalary", WorkerGivenSalary);
  in.Field("startingFactoryCash", startingFactoryCash);
}

}  // namespace rr::checkpoint
