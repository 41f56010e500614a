#pragma once
// An engine subsystem that lives in a World and takes part in the frame (physics, input,
// navigation, animation). Systems are made on first use through World::System<T>() and are
// destroyed after every object of the world.
namespace rr {

class World;

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  // Systems within one phase run in ascending order, then creation order.
  virtual int PhaseOrder() const { return 0; }

  virtual void OnFixedStep(float /*fixedDeltaTime*/) {}  // step 3, after FixedUpdate
  virtual void OnInput() {}                              // step 4
  virtual void OnPreUpdate(float /*deltaTime*/) {}       // between input and Update
  virtual void OnAnimate(float /*deltaTime*/) {}         // step 8
  virtual void OnEndFrame() {}                           // after deferred destroys
  virtual void OnSceneUnloaded() {}                      // after a scene's objects are gone
};

}  // namespace rr
