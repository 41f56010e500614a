#pragma once
// The police officer at his post and the raid manager that sends him for a worker.
#include "scenes/common/layout_json.h"

namespace rr {
class Transform;
}

namespace rr::checkpoint {

class PoliceRaidManager;

PoliceRaidManager* BuildPolice(const layout::Json& root, Transform* env, Transform* arrestView);

}  // namespace rr::checkpoint
