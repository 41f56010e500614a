#pragma once
// The world box around a local box carried by a transform (rotations widen it).
#include <glm/mat4x4.hpp>

#include "engine/core/transform.h"
#include "engine/math/bounds.h"

namespace rr {

// From the transform's matrix: one walk up its hierarchy.
Bounds WorldBox(const Transform& t, const Bounds& local);
// The box round the local box's eight corners under localToWorld, from the matrix's columns.
Bounds WorldBox(const glm::mat4& localToWorld, const Bounds& local);

}  // namespace rr
