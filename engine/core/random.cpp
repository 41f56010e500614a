/*
 * Draws from one global generator, with the shaped results built on top of NextUInt. Each draw
 * advances the shared state, so adding, removing or reordering draws changes what later callers
 * get from the same seed.
 */
#include "engine/core/random.h"

#include <cmath>

namespace rr {
namespace {
// xoshiro128** : small, fast and well distributed.
struct Stream {
  std::uint32_t s[4];
};
Stream& State() {
  // Used until InitState is called, so unseeded runs repeat as well.
  static Stream st{{0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x2545F491u}};
  return st;
}
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
std::uint32_t SplitMix(std::uint32_t& x) {
  std::uint32_t z = (x += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}
}  // namespace

void Random::InitState(std::uint32_t seed) {
  Stream& st = State();
  // SplitMix advances seed by reference, so the four words come from successive steps.
  for (auto& w : st.s) w = SplitMix(seed);
  // An all-zero state would produce zeros forever.
  if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) st.s[0] = 1;
}

std::uint32_t Random::NextUInt() {
  std::uint32_t* s = State().s;
  // The result is taken from the old state, before the update below.
  std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
  std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int Random::Range(int min, int max) {
  // An empty range returns without a draw and leaves the stream where it was.
  if (max <= min) return min;
  // Widened to 64 bits because max - min can overflow int. The scaling then maps the 32-bit draw
  // onto the span: for Range(0, 6), a draw of 0x80000000 gives 3.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>((static_cast<std::uint64_t>(NextUInt()) * span) >> 32));
}

// 24 bits fit a float exactly, and dividing by 2^24 - 1 makes 1 reachable.
float Random::value() { return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

Vector2 Random::insideUnitCircle() {
  float angle = value() * 2.0f * Mathf::PI;
  // The root spreads points evenly by area: a draw of 0.25 gives radius 0.5, the circle that holds
  // a quarter of the disc.
  float r = std::sqrt(value());
  return {r * std::cos(angle), r * std::sin(angle)};
}

Vector3 Random::onUnitSphere() {
  // Equal slices of height have equal area on a sphere, so a uniform z gives an even spread.
  float z = Range(-1.0f, 1.0f);
  float a = value() * 2.0f * Mathf::PI;
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

Vector3 Random::insideUnitSphere() {
  const Vector3 direction = onUnitSphere();  // its two draws come first
  // Volume grows with the cube of the radius, hence the cube root: 0.125 gives 0.5.
  return direction * std::cbrt(value());
}

// Draws are named one statement each: the order in which a call's arguments are evaluated is
// the compiler's choice, and the stream must not depend on it.
Quaternion Random::rotation() {
  const float x = Range(0.0f, 360.0f);
  const float y = Range(0.0f, 360.0f);
  const float z = Range(0.0f, 360.0f);
  return Euler(x, y, z);
}

Color Random::ColorHSV(float hMin, float hMax, float sMin, float sMax, float vMin, float vMax, float aMin,
                       float aMax) {
  // Takes four draws even where a minimum equals its maximum, so the stream advances by the same
  // amount whatever the bounds.
  const float h = Mathf::Lerp(hMin, hMax, value());
  const float s = Mathf::Lerp(sMin, sMax, value());
  const float v = Mathf::Lerp(vMin, vMax, value());
  Color c = Color::HSVToRGB(h, s, v);
  c.a = Mathf::Lerp(aMin, aMax, value());
  return c;
}

}  // namespace rr
