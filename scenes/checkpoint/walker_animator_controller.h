#pragma once
// The one animation controller of the checkpoint's people (workers, the officer, prisoners):
// base states "Idle", "Walk" and "policeIdle" played by name, the "MovementSpeed" the renderer
// walks the legs by, and an upper-body "Hold" layer for goods held in front of the chest.
#include "engine/animation/animator_controller.h"

namespace rr::checkpoint {

inline constexpr const char* kMovementSpeed = "MovementSpeed";
inline constexpr int kHoldLayer = 1;

// Built once and shared.
AnimatorControllerPtr WalkerAnimatorController();

}  // namespace rr::checkpoint
