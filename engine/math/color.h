/*
 * A plain float colour value whose factories cover named constants, bytes, packed hex and HSV,
 * with blending and conversion to a vector; only the blend factor is clamped, so components
 * outside the range pass through.
 */
#pragma once
// RGBA colour with components in 0..1.
#include "engine/math/vector.h"

namespace rr {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  // From 0..255 components, or 0xRRGGBB.
  static constexpr Color FromBytes(int r, int g, int b, int a = 255) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  // Each shift and mask isolates one byte: 0xFF8000 gives 255, 128, 0, so about (1, 0.502, 0).
  // Bits above the low 24 are dropped and alpha is 1.
  static constexpr Color FromHex(unsigned rgb) { return FromBytes((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255); }
  // Hue, saturation and value all in 0..1.
  static Color HSVToRGB(float h, float s, float v);
  static Color Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  Vector4 ToVector4() const { return {r, g, b, a}; }
  // Compares components exactly, so colours reached by different arithmetic may differ by
  // rounding.
  bool operator==(const Color&) const = default;
};

}  // namespace rr
