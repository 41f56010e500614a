#pragma once
// The salary keypad and the factory cash under "Coin" (apart from the player's coins). Goods
// handed over at the store credit their price and set the salary limit to 30 % of it; at the
// pay point the keypad is armed and the player keys a salary and a bonus. Salary plus bonus
// never exceeds the factory cash after the last credit; the salary never exceeds the limit.
// Enter pays the total out of the factory cash, flies the coins to the worker's hand and then
// lets the worker pass. Enter pays only while the keypad is armed and a worker waits at the
// pay point; paying, letting pass and reporting disarm it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace rr {
class Button;
class Text;
}  // namespace rr

namespace rr::checkpoint {

class SalaryUIManager final : public Behaviour {
 public:
  static constexpr float cursorBlinkInterval = 0.5f;
  static constexpr const char* FactoryCashPrefix = "Factory Cash: ";
  static constexpr const char* PricePrefix = "Item Price: ";
  static constexpr const char* LimitPrefix = "Worker Salary: ";
  static constexpr const char* SalaryPrefix = "Salary: ";
  static constexpr const char* BonusPrefix = "Bonus: ";
  static constexpr const char* TotalPrefix = "Total: ";
  static constexpr const char* Cursor = "|";

  Ref<Text> TotalCashTxt;      // "Factory Cash: N"
  Ref<Text> PriceTxt;          // "Item Price: N"; hidden until the first credit
  Ref<Text> SalaryTxt;         // "Worker Salary: N", the limit as a whole number
  float displayDuration = 3;   // carried by the keypad; nothing reads it
  Ref<Text> salaryText;        // the salary field
  Ref<Text> bonusText;         // the bonus field
  Ref<Text> finalSalaryText;   // "Total: N"
  std::vector<Ref<Button>> numberButtons;  // index i types the digits of i
  Ref<Button> calculateButton;  // enter
  Ref<Button> clearButton;      // optional: deletes the last digit
  Ref<Text> LowCashTxt;         // optional: the low-cash panel's text, which names the limit
  bool isSalaryActive = true;
  Ref<Transform> CameraPos;     // the camera pose of the salary view
  float maxSalaryAmount = 0;    // the salary limit for the current worker
  std::int32_t WorkerGivenSalary = 0;
  std::int32_t startingFactoryCash = 0;  // the cash after the last credit: the entries' ceiling

  // The factory cash, never below 0.
  static std::int32_t FactoryCash();

  // The credit when goods are handed over: cash + whole price, limit = 30 % of it.
  void ShowSalary(float Price);
  // Arms the keypad: the cursor blinks, the fields take taps, digits and enter act.
  void PaySalary();
  void OnEnter();
  // Disarms and resets the keypad.
  void DisableSalary();
  bool CanPaySalaryNow() const { return CanPaySalary; }
  const std::string& salaryEntry() const { return currentSalaryInput; }
  const std::string& bonusEntry() const { return currentBonusInput; }

  // The keys' reactions, as the scene's buttons call them.
  void OnNumberButtonClick(int number);
  void CalculateSalary();
  void ClearInputs();
  // A tap on an entry field selects it.
  void SelectField(bool isSalary);

  void Start() override;
  void Describe(Inspector& in) const override;

 private:
  void UpdateCursor();
  void UpdateActiveFieldVisual();
  Coroutine BlinkCursor();
  void AddClickListenerToText(const Ref<Text>& text, bool isSalary);
  void RemoveEventTriggers(const Ref<Text>& text);
  void SetFieldsTakeTaps(bool on);
  void RefuseForLowCash();
  bool WorkerWaitsAtPayPoint() const;

  std::string currentSalaryInput;
  std::string currentBonusInput;
  bool showCursor = true;
  bool CanPaySalary = false;
  CoroutineHandle blink_;
};

}  // namespace rr::checkpoint
