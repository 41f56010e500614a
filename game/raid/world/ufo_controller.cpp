/*
 * Flies the saucer between fixed points as a small state machine. Update picks the leg for the
 * current state and Move advances it, using timer as the fraction flown, and switches to the next
 * state on arrival. Reaching the hover point sets the parade's isActive and shows the drop effect;
 * Update then returns early until BeginCycle or ResetCycle puts the saucer back at startPoint.
 */
#include "game/raid/world/ufo_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "game/raid/world/player_staggered_mover.h"

namespace rr {

namespace {
// 1e-4 squared units is a distance of 0.01 units.
constexpr float kMinFlight = 1e-4f;  // squared length below which a flight has no direction
}

const char* ToString(UFOController::UFOState state) {
  switch (state) {
    case UFOController::UFOState::Idle: return "Idle";
    case UFOController::UFOState::Entering: return "Entering";
    case UFOController::UFOState::Dropping: return "Dropping";
    case UFOController::UFOState::Exiting: return "Exiting";
    case UFOController::UFOState::Returning: return "Returning";
  }
  // Reached only by a value outside the enum.
  return "Idle";
}

void UFOController::BeginCycle() {
  ResetCycle();
  state = UFOState::Entering;
}

void UFOController::ResetCycle() {
  // The fraction must go back to 0 with the position, or the new flight would begin partway along.
  timer = 0;
  transform()->SetPosition(startPoint);
  state = UFOState::Entering;
}

// Hovering is the end of the cycle: nothing moves until the cycle is begun again.
void UFOController::Update() {
  if (state == UFOState::Dropping) return;
  const float dt = Time::deltaTime();
  transform()->Rotate(RotationDir * dt, Space::Self);
  switch (state) {
    case UFOState::Entering:
      // Repeated on each frame of the approach, which clears the effect left on from the previous
      // hover.
      ShowDropEffect(false);
      Move(startPoint, hoverPoint, UFOState::Dropping);
      break;
    case UFOState::Exiting: Move(hoverPoint, exitPoint, UFOState::Returning); break;
    case UFOState::Returning: Move(exitPoint, startPoint, UFOState::Idle); break;
    default: break;
  }
}

void UFOController::Move(const Vector3& from, const Vector3& to, UFOState next) {
  const float dt = Time::deltaTime();
  const Vector3 way = to - from;
  const float length = Magnitude(way);
  // A flight of no length (or no speed) ends at once rather than dividing by zero.
  timer = length > 0 && moveSpeed > 0 ? timer + dt * moveSpeed / length : 1;
  // The last frame usually overshoots 1; clamping puts the saucer exactly on the target.
  const float t = Mathf::Clamp01(timer);
  Transform* body = transform();
  body->SetPosition(from + way * t);
  if (SqrMagnitude(way) > kMinFlight) body->SetRotation(Slerp(body->rotation(), LookRotation(way), dt));
  if (t < 1) return;

  // The next leg counts from 0 again.
  timer = 0;
  if (state == UFOState::Entering) {
    if (rr::PlayerStaggeredMover* parade = PlayerStaggeredMover.get()) parade->isActive = true;
    ShowDropEffect(true);
  }
  // The callback runs while state is still Exiting, since next is assigned after it.
  if (state == UFOState::Exiting && OnDropsFinished) OnDropsFinished();
  state = next;
}

void UFOController::ShowDropEffect(bool shown) {
  ParticleSystem* effect = dropEffect.get();
  // Acts only on a change, so the call made on each approach frame costs no repeated switching.
  if (effect && effect->gameObject()->activeSelf() != shown) effect->gameObject()->SetActive(shown);
}

void UFOController::Describe(Inspector& in) const {
  in.Field("startPoint", startPoint);
  in.Field("hoverPoint", hoverPoint);
  in.Field("exitPoint", exitPoint);
  in.Field("RotationDir", RotationDir);
  in.Field("moveSpeed", moveSpeed);
  in.Field("dropEffect", dropEffect);
  in.Field("OnDropsFinished", static_cast<bool>(OnDropsFinished));
  in.Enum("state", ToString(state));
  in.Field("timer", timer);
  in.Field("PlayerStaggeredMover", PlayerStaggeredMover);
}

}  // namespace rr
