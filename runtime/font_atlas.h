#pragma once
// Glyphs from a TrueType font baked once into an alpha texture (stb_truetype), and the line
// layout the UI renderer needs: measure, break at a width, place quads.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"

namespace rr {

class FontAtlas {
 public:
  static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static constexpr float kBakePixels = 48;  // glyph height the atlas is baked at
  static constexpr int kAtlasSize = 1024;

  // False (with *error) when the font cannot be read or baked.
  bool Load(const std::string& path, std::string* error);
  bool loaded() const { return !pixels_.empty(); }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }  // kAtlasSize² alpha

  struct Quad {
    Vector2 min, max;      // in pixels at the asked size, y down from the baseline
    Vector2 uvMin, uvMax;
  };
  // Advance of the text at a pixel size; codepoints the font lacks draw as '?'.
  float Measure(std::string_view utf8, float pixelSize) const;
  // Glyph quads of one line starting at x = 0 on the baseline.
  void Layout(std::string_view utf8, float pixelSize, std::vector<Quad>& out) const;
  // Where this atlas sits in a texture shared with others: v = v * scale + offset.
  void SetTextureRows(float offset, float scale) {
    vOffset_ = offset;
    vScale_ = scale;
  }
  float ascent(float pixelSize) const { return ascent_ * pixelSize / kBakePixels; }
  float descent(float pixelSize) const { return descent_ * pixelSize / kBakePixels; }
  float lineHeight(float pixelSize) const { return (ascent_ - descent_ + lineGap_) * pixelSize / kBakePixels; }

  // Breaks text into lines no wider than maxWidth (a single word wider than that stays whole);
  // '\n' always breaks. maxWidth <= 0 breaks only at '\n'.
  std::vector<std::string> Wrap(std::string_view utf8, float pixelSize, float maxWidth) const;
  // The same lines as stretches of the text, into out (cleared first): nothing is copied.
  struct LineRange {
    std::size_t begin, length;
  };
  void WrapRanges(std::string_view utf8, float pixelSize, float maxWidth, std::vector<LineRange>& out) const;

  static std::vector<std::uint32_t> DecodeUtf8(std::string_view utf8);

 private:
  struct Glyph {
    float x0, y0, x1, y1;  // atlas pixels
    float xoff, yoff, xadvance;
  };
  const Glyph& GlyphFor(std::uint32_t codepoint) const;
  std::vector<std::uint8_t> pixels_;
  std::vector<Glyph> glyphs_;  // kFirst .. kFirst + kCount, then the punctuation range
  static constexpr std::uint32_t kFirst = 32, kCount = 224;                          // Latin-1
  static constexpr std::uint32_t kPunctuationFirst = 0x2010, kPunctuationCount = 0x18;  // dashes to bullets
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  float vOffset_ = 0, vScale_ = 1;
};

}  // namespace rr
