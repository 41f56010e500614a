#pragma once
// A laser gate across a base's opening: its solid body lies on the laser, so an open gate lets
// everyone through, and its navigation obstacle keeps guards' paths out while it is closed.
// Built open, as a base stands open until the rotation closes it. The laser's colour and
// thickness come from data/rot_catalogue.json.
#include <string>

#include "engine/math/vector.h"

namespace rr {

class LaserBarrierController;
class Transform;

// width across the opening and height in metres; local is the gate's centre in base's space.
LaserBarrierController* BuildLaserGate(const std::string& name, Transform* base, const Vector3& local, float width,
                                       float height);

}  // namespace rr
