#pragma once
// The walk-through scanner: a trigger volume with a red and a green lamp and a verdict text.
// A worker tagged "Worker" that carries goods is judged on entry: stolen goods, carried or
// hidden, light red, read "Suspicious!" and start the siren, whose lamps then swap every
// flashInterval seconds; clean goods light green and read "Clear". An empty-handed worker
// passes without a verdict, whatever it hides.
#include "engine/core/component.h"

namespace rr {
class Text;
}

namespace rr::checkpoint {

class WorkerInventory;

class ScannerZone final : public Behaviour {
 public:
  static constexpr const char* WorkerTag = "Worker";
  static constexpr const char* SuspiciousText = "Suspicious!";
  static constexpr const char* ClearText = "Clear";

  Ref<GameObject> redLight;
  Ref<GameObject> greenLight;
  Ref<Text> resultText;
  float flashInterval = 0.5f;  // seconds between lamp swaps while the siren flashes
  bool isFlashing = false;

  void ActivateSiren();
  void DeactivateSiren();
  // Both lamps off, no verdict, and the HUD's police button made non-interactable.
  void DisableAll();

  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void Describe(Inspector& in) const override;

 private:
  Ref<WorkerInventory> CurrentWorker;  // the last worker that entered
  float timer = 0;                     // seconds since the last swap
};

}  // namespace rr::checkpoint
