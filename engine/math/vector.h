/*
 * Names the glm vector types and adds the small operations the rest of the math code builds on.
 * Most are inline one-step functions; the angle, spherical and damping functions are only declared
 * here. Lengths feed normalising, which in turn feeds clamping, so the short-vector rule carries
 * through to them. Inputs are taken by reference and left unchanged, except for the velocity
 * passed to SmoothDamp.
 */
#pragma once
// Vectors: glm storage, engine semantics. Left-handed, y up, +z forward, +x right.
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/mathf.h"

namespace rr {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;

namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
}  // namespace Vec3

inline float Magnitude(const Vector3& v) { return glm::length(v); }
// Skips the square root, so compare it with a squared limit, as ClampMagnitude does.
inline float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
inline float Magnitude(const Vector2& v) { return glm::length(v); }
inline float SqrMagnitude(const Vector2& v) { return glm::dot(v, v); }
inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
inline float Distance(const Vector2& a, const Vector2& b) { return glm::length(a - b); }
inline float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
inline float Dot(const Vector2& a, const Vector2& b) { return glm::dot(a, b); }
inline Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }

// A vector of length <= 1e-5 normalises to zero instead of blowing up.
inline Vector3 Normalized(const Vector3& v) {
  float m = Magnitude(v);
  // Returning the exact zero constant matters: AngleAxis, LookRotation and FromToRotation test the
  // result with == to detect unusable input.
  return m > 1e-5f ? v / m : Vec3::zero;
}
inline Vector2 Normalized(const Vector2& v) {
  float m = Magnitude(v);
  return m > 1e-5f ? v / m : Vector2(0.0f);
}
inline Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  float sq = SqrMagnitude(v);
  // (3, 4, 0) with limit 2.5 has squared length 25 against 6.25, so it becomes (1.5, 2, 0). An
  // infinite limit returns v unchanged.
  return sq > maxLength * maxLength ? Normalized(v) * maxLength : v;
}
inline Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
  float sq = SqrMagnitude(v);
  return sq > maxLength * maxLength ? Normalized(v) * maxLength : v;
}
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
inline Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
inline Vector4 Lerp(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
// A factor outside 0..1 extrapolates: from 0 to 10 on an axis, t = 1.5 gives 15.
inline Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
inline Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  Vector3 d = target - current;
  float m = Magnitude(d);
  // Returning target itself makes arrival exact, so callers can compare for equality. The zero
  // test guards the division when maxDelta is negative and the points coincide.
  if (m <= maxDelta || m == 0.0f) return target;
  return current + d / m * maxDelta;
}
inline Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
  Vector2 d = target - current;
  float m = Magnitude(d);
  if (m <= maxDelta || m == 0.0f) return target;
  return current + d / m * maxDelta;
}
inline Vector3 Project(const Vector3& v, const Vector3& onNormal) {
  float sq = SqrMagnitude(onNormal);
  // Dividing by the squared length means onNormal need not be unit length: (3, 4, 0) onto (2, 0,
  // 0) gives 2 * 6 / 4 = 3 along x. A nearly zero onNormal yields zero.
  return sq < Mathf::Epsilon ? Vec3::zero : onNormal * (Dot(v, onNormal) / sq);
}
// Removes the part along the normal, leaving (0, 4, 0) in the example above; with a nearly zero
// normal, v comes back unchanged.
inline Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }
// Multiplies component by component; this is neither a dot nor a cross product.
inline Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }
// Unsigned angle in degrees, 0 when either vector is (nearly) zero.
float Angle(const Vector3& from, const Vector3& to);
// Signed angle in degrees around axis (left-handed: positive is clockwise looking along axis).
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
// Spherical blend of directions (magnitudes blended linearly).
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
// Keep one velocity variable per followed value and pass it back on each call; resetting it
// between calls loses the motion's momentum.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed = Mathf::Infinity);
// One NaN or infinite component is enough to make this false.
inline bool IsFinite(const Vector3& v) { return Mathf::IsFinite(v.x) && Mathf::IsFinite(v.y) && Mathf::IsFinite(v.z); }
inline bool IsFinite(const Vector2& v) { return Mathf::IsFinite(v.x) && Mathf::IsFinite(v.y); }
// Vectors equal within 1e-5 per the engine's == on vectors.
inline bool ApproximatelyEqual(const Vector3& a, const Vector3& b) { return SqrMagnitude(a - b) < 1e-10f; }

}  // namespace rr
