#pragma once
// The scene camera over the whole route, the controller that moves it, and the two poses it
// moves to: the salary view at the pay point and the arrest view.
#include "scenes/common/layout_json.h"

namespace rr {
class Transform;
}

namespace rr::checkpoint {

class CameraController;

struct CheckpointCamera {
  CameraController* controller = nullptr;
  Transform* salaryView = nullptr;
  Transform* arrestView = nullptr;
};

CheckpointCamera BuildCheckpointCamera(const layout::Json& root);

}  // namespace rr::checkpoint
