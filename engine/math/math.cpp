/*
 * Implements the longer scalar, vector, quaternion and colour operations declared in the math
 * headers. Angles enter and leave in degrees and are converted to radians around the glm and
 * standard trigonometric calls. Degenerate input such as zero vectors or parallel directions is
 * mostly caught before a division or acos, with identity, zero or a plain blend as the result. The
 * functions keep no state; the damping ones carry velocity through the caller's reference.
 */
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"

namespace rr {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x) without calling exp: at x = 1 it gives 1 / 2.715, about 0.3683, against
  // 0.3679.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance to the target limits the speed; the spring then chases the nearer target
  // set below.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // True when the step reached or passed the real target from either side. Pinning the output
  // there and zeroing velocity stops the spring from oscillating.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = deltaTime > 0.0f ? (output - originalTarget) / deltaTime : 0.0f;
  }
  return output;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
  // Per axis, with the speed cap applied to the whole change.
  Vector3 change = current - target;
  float maxChange = maxSpeed * std::max(0.0001f, smoothTime);
  // The cap works on vector length so the direction of travel survives; the calls below use the
  // default infinite cap, since limiting each axis separately would bend the path.
  Vector3 clampedTarget = current - ClampMagnitude(change, maxChange);
  Vector3 out;
  for (int i = 0; i < 3; ++i)
    out[i] = Mathf::SmoothDamp(current[i], clampedTarget[i], velocity[i], smoothTime, deltaTime);
  return out;
}

float Angle(const Vector3& from, const Vector3& to) {
  float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine slightly past 1, where acos returns NaN.
  float d = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(d) * Mathf::Rad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  float a = Angle(from, to);
  float s = Dot(axis, Cross(from, to));
  // Forward to right around up gives +90. When s is 0, as for opposite vectors, the angle stays
  // positive.
  return s < 0.0f ? -a : a;
}

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
  t = Mathf::Clamp01(t);
  float la = Magnitude(a), lb = Magnitude(b);
  if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
  Vector3 da = a / la, db = b / lb;
  float d = Mathf::Clamp(Dot(da, db), -1.0f, 1.0f);
  float theta = std::acos(d);
  // Nearly parallel directions give no usable rotation axis, and a straight blend is practically
  // the same.
  if (theta < 1e-5f) return Lerp(a, b, t);
  Vector3 axis = Cross(da, db);
  if (SqrMagnitude(axis) < 1e-12f) {  // opposite: pick any perpendicular axis
    // Crossing with right fails when da lies along x, so up takes over there.
    axis = Cross(da, std::fabs(da.x) < 0.9f ? Vec3::right : Vec3::up);
  }
  Vector3 dir = glm::angleAxis(theta * t, glm::normalize(axis)) * da;
  return dir * Mathf::LerpUnclamped(la, lb, t);
}

Quaternion Euler(float x, float y, float z) {
  Quaternion qx = glm::angleAxis(x * Mathf::Deg2Rad, Vec3::right);
  Quaternion qy = glm::angleAxis(y * Mathf::Deg2Rad, Vec3::up);
  Quaternion qz = glm::angleAxis(z * Mathf::Deg2Rad, Vec3::forward);
  // The rightmost factor acts first. EulerAngles reads its matrix entries assuming this product,
  // so the two must change together.
  return qy * qx * qz;
}

Vector3 EulerAngles(const Quaternion& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[col][row]
  auto M = [&](int r, int c) { return m[c][r]; };
  // For the product built in Euler, row 1, column 2 holds -sin(x).
  float sx = Mathf::Clamp(-M(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(M(0, 2), M(2, 2));
    z = std::atan2(M(1, 0), M(1, 1));
  } else {
    // Near x = ±90 the y and z turns share an axis and only their combination can be recovered, so
    // it all goes into y: Euler(90, 30, 10) reads back as about (90, 20, 0).
    y = std::atan2(-M(2, 0), M(0, 0));
    z = 0.0f;
  }
  auto wrap = [](float rad) {
    float d = Mathf::Repeat(rad * Mathf::Rad2Deg, 360.0f);
    // A tiny negative angle can round up to exactly 360 in Repeat; folding it to 0 keeps the range
    // half-open.
    return d >= 360.0f ? 0.0f : d;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  Vector3 n = Normalized(axis);
  if (n == Vec3::zero) return Quat::identity;
  return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = Normalized(forward);
  if (f == Vec3::zero) return Quat::identity;
  Vector3 r = Normalized(Cross(up, f));
  // With up parallel to forward there is no sideways direction, so the shortest turn from +z is
  // used and roll is left to it.
  if (r == Vec3::zero) return FromToRotation(Vec3::forward, f);
  Vector3 u = Cross(f, r);
  glm::mat3 m(r, u, f);  // columns
  return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = Normalized(from), b = Normalized(to);
  if (a == Vec3::zero || b == Vec3::zero) return Quat::identity;
  return glm::rotation(a, b);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  // b and -b are the same rotation; choosing the sign nearer to a blends the short way round.
  Quaternion bb = glm::dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(glm::quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                  a.z + (bb.z - a.z) * t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  // The cutoff makes rotations closer than roughly 0.16 degrees read as 0, which RotateTowards
  // relies on to finish exactly on its goal.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, the blend factor is 1/3; the cap at 1 prevents
  // overshoot.
  return glm::normalize(glm::slerp(from, to, std::min(1.0f, maxDegrees / angle)));
}

Color Color::HSVToRGB(float h, float s, float v) {
  h = Mathf::Repeat(h, 1.0f) * 6.0f;
  // Repeat may return its upper end, making h exactly 6; the modulo sends that back to sector 0.
  int i = static_cast<int>(std::floor(h)) % 6;
  float f = h - std::floor(h);
  // For h 0.25, s 1, v 1: sector 1 with f 0.5, so p is 0, q is 0.5 and the result is (0.5, 1, 0).
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

}  // namespace rr
