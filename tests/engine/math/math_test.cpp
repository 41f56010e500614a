/*
 * Pins the conventions of the math library: the length below which a vector counts as zero, the
 * order of Euler rotations, the left-handed axes, and how angle and blend helpers treat edge
 * values. Results are compared with tolerances where rounding can creep in, and exactly where a
 * fixed value such as zero or identity is promised.
 */
#include <gtest/gtest.h>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"

namespace rr {
namespace {

void ExpectVec(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(MathTest, NormaliseTreatsTinyVectorsAsZero) {
  EXPECT_EQ(Normalized(Vector3(1e-6f, 0, 0)), Vec3::zero);
  // The limit itself still counts as zero; 2e-5 is the first length here that gets normalised.
  EXPECT_EQ(Normalized(Vector3(1e-5f, 0, 0)), Vec3::zero);
  ExpectVec(Normalized(Vector3(2e-5f, 0, 0)), Vec3::right);
  ExpectVec(Normalized(Vector3(3, 0, 4)), {0.6f, 0, 0.8f});
}

TEST(MathTest, EulerAppliesZThenXThenY) {
  // Yaw turns forward toward +x; pitch down turns forward toward -y.
  ExpectVec(Euler(0, 90, 0) * Vec3::forward, Vec3::right);
  ExpectVec(Euler(90, 0, 0) * Vec3::forward, Vec3::down);
  ExpectVec(Euler(0, 0, 90) * Vec3::right, Vec3::up);
  Quaternion q = Euler(30, 60, 10);
  // The rightmost factor acts on a vector first, so this spells out roll by 10, then pitch by 30,
  // then yaw by 60.
  Quaternion composed = Euler(0, 60, 0) * Euler(30, 0, 0) * Euler(0, 0, 10);
  EXPECT_NEAR(Angle(q, composed), 0.0f, 1e-2f);
  ExpectVec(EulerAngles(q), {30, 60, 10}, 1e-2f);
  // Negative angles come back with a full turn added: -10 reads as 350 and -20 as 340.
  ExpectVec(EulerAngles(Euler(-10, -20, 0)), {350, 340, 0}, 1e-2f);
}

TEST(MathTest, LookRotationIsLeftHandedAndSafeForZero) {
  ExpectVec(LookRotation(Vec3::right) * Vec3::forward, Vec3::right);
  ExpectVec(LookRotation(Vec3::right) * Vec3::up, Vec3::up);
  EXPECT_NEAR(EulerAngles(LookRotation(Vec3::right)).y, 90.0f, 1e-3f);
  EXPECT_EQ(LookRotation(Vec3::zero), Quat::identity);
  // Looking straight up is parallel to the usual up direction, which leaves the roll open, so only
  // forward is checked.
  ExpectVec(LookRotation(Vec3::up) * Vec3::forward, Vec3::up);
}

TEST(MathTest, AngleHelpers) {
  struct Case {
    float a, b, delta;
  } cases[] = {{0, 90, 90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, 540, 180}, {720, 0, 0}};
  for (const Case& c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.delta, 1e-4f) << c.a << "->" << c.b;
  EXPECT_NEAR(Mathf::Repeat(-1.0f, 360.0f), 359.0f, 1e-4f);
  EXPECT_NEAR(Mathf::Repeat(725.0f, 360.0f), 5.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 2, 3), 2);
  ExpectVec(MoveTowards(Vec3::zero, {10, 0, 0}, 4), {4, 0, 0});
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_FLOAT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10);
  // The range has no width, so dividing by it would be 0 / 0; the result is defined as 0.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 5), 0);
}

TEST(MathTest, BlendsAndBounds) {
  ExpectVec(Slerp(Vec3::forward, Vec3::right, 0.5f), Normalized(Vector3(1, 0, 1)));
  EXPECT_NEAR(Angle(Slerp(Quat::identity, Euler(0, 90, 0), 0.5f), Euler(0, 45, 0)), 0.0f, 1e-2f);
  EXPECT_NEAR(SignedAngle(Vec3::forward, Vec3::right, Vec3::up), 90.0f, 1e-3f);
  // The second argument is the full size, so the box reaches 1 from its centre on each axis, and
  // its corner (1, 1, 1) still counts as inside.
  Bounds b({0, 0, 0}, {2, 2, 2});
  EXPECT_TRUE(b.Contains({1, 1, 1}));
  EXPECT_FALSE(b.Contains({1.1f, 0, 0}));
  ExpectVec(b.ClosestPoint({5, 0, 0}), {1, 0, 0});
  Color c = Color::HSVToRGB(1.0f / 3.0f, 1, 1);
  EXPECT_NEAR(c.g, 1.0f, 1e-5f);
  EXPECT_NEAR(c.r, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace rr
