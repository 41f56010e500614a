/*
 * Builds the walkers' animator controller on the first call and returns that same shared object
 * afterwards, so a change to it reaches each walker that uses it.
 */
#include "scenes/checkpoint/walker_animator_controller.h"

#include <memory>

namespace rr::checkpoint {

namespace {
AnimatorState Looping(const char* name) {
  AnimatorState s;
  s.name = name;
  s.length = 1;
  s.loop = true;
  return s;
}
}  // namespace

AnimatorControllerPtr WalkerAnimatorController() {
  static const AnimatorControllerPtr controller = [] {
    auto c = std::make_shared<AnimatorController>("WalkerController");
    c->AddFloat(kMovementSpeed);
    c->AddState(Looping("Idle"));
    c->AddState(Looping("Walk"));
    c->AddState(Looping("policeIdle"));
    // The returned index puts the next state on this layer.
    const int hold = c->AddLayer("Hold", 0);
    c->AddState(Looping("Hold"), hold);
    return AnimatorControllerPtr(c);
  }();
  return controller;
}

}  // namespace rr::checkpoint
