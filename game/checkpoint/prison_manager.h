#pragma once
// One prison cell: its door (closed at -64° about its local vertical axis), the officer's
// guard post, the spot inside where the jailed worker goes, and the floor the prisoners roam.
// The cell's own trigger volume lies at the door: the worker caught by a running raid opens
// it on entering and is sent on to the raid cell's prison point; a worker leaving closes it.
// Each swing lasts 1 / rotationSpeed seconds; a new swing does not stop one still running.
#include "engine/core/component.h"

namespace rr::checkpoint {

class PrisonManager final : public Behaviour {
 public:
  static constexpr float rotationSpeed = 3;
  static constexpr float ClosedYaw = -64;
  static constexpr const char* WorkerTag = "Worker";

  Ref<Transform> PrisonPoint;
  Ref<Transform> PrisonGaurdPoint;  // the officer's post; its rotation is his facing on guard
  Ref<Transform> PrisonDoor;        // optional; turns about its local vertical axis
  Ref<Collider> FloorCollider;      // bounds the prisoners' roaming

  bool isDoorOpenValue() const { return isDoorOpen; }

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Describe(Inspector& in) const override;

 private:
  Coroutine RotateDoor(Quaternion target);

  bool isDoorOpen = false;
  Quaternion targetRotation{1, 0, 0, 0};
};

}  // namespace rr::checkpoint
