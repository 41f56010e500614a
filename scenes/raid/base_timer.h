#pragma once
// A base's lock countdown: a sign on a post, facing the camera, with a red lamp while the base
// is locked and a green one while it is open, wired into the zone. Its size and look come from
// data/rot_catalogue.json ("timer").
#include <string>

#include "engine/math/vector.h"

namespace rr {

class HomeBaseZone;

// local is the sign's bottom edge in the zone's space, held up by a post from the floor; the
// canvas is named name + "Timer".
void BuildBaseTimer(HomeBaseZone& zone, const std::string& name, const Vector3& local);

}  // namespace rr
