#pragma once
// The world box around a local box carried by a transform (rotations widen it).
#include "engine/core/transform.h"
#include "engine/math/bounds.h"

namespace rr {

Bounds WorldBox(const Transform& t, const Bounds& local);

}  // namespace rr
