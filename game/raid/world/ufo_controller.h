#pragma once
// The flying saucer of the raid map: it flies in from startPoint to a hover point above the
// landing ground, switches its drop effect on and starts the parade of items below it, and
// hovers there until BeginCycle or ResetCycle sends it back to the start. It spins while it
// flies. Flights run on scaled time; the game's pause does not stop it.
#include <functional>

#include "engine/core/component.h"

namespace rr {

class ParticleSystem;
class PlayerStaggeredMover;

class UFOController final : public Behaviour {
 public:
  enum class UFOState { Idle = 0, Entering = 1, Dropping = 2, Exiting = 3, Returning = 4 };

  Vector3 startPoint{160, 6, 32};
  Vector3 hoverPoint{0, 7, -4};
  Vector3 exitPoint{0, 12, -4};
  Vector3 RotationDir{0, 1, 0};  // spin, degrees per second about the saucer's own axes
  float moveSpeed = 12;          // units per second along a flight
  Ref<ParticleSystem> dropEffect;  // its object is shown while dropping
  std::function<void()> OnDropsFinished;  // called when an exit flight ends
  Ref<rr::PlayerStaggeredMover> PlayerStaggeredMover;  // the parade started on arrival

  void BeginCycle();
  void ResetCycle();
  // One frame of a flight from one point to another; at its end the state becomes next.
  void Move(const Vector3& from, const Vector3& to, UFOState next);

  UFOState State() const { return state; }
  float FlightProgress() const { return timer; }

  void Update() override;
  void Describe(Inspector& in) const override;

 private:
  void ShowDropEffect(bool shown);

  UFOState state = UFOState::Entering;
  float timer = 0;
};

const char* ToString(UFOController::UFOState state);

}  // namespace rr
