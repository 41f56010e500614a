#pragma once
// Rotations. Euler angles are degrees applied z, then x, then y.
#include <glm/gtc/quaternion.hpp>

#include "engine/math/vector.h"

namespace rr {

using Quaternion = glm::quat;

namespace Quat {
inline const Quaternion identity{1, 0, 0, 0};
}

Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
// Euler angles in degrees, each in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose +z faces forward and whose +y is as close to up as possible; identity for a zero forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);
inline Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
inline Quaternion Normalized(const Quaternion& q) { return glm::normalize(q); }
inline Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }

}  // namespace rr
