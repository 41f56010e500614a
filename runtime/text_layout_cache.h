#pragma once
// Each Text's glyphs, laid out once per change of what decides them (the string, size, style,
// wrapping, best fit, spacing, capitals and the rectangle's size) and kept between frames, so a frame
// that draws unchanged text decodes, wraps and measures nothing and allocates nothing.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/font_atlas.h"

namespace rr {

class Text;

class TextLayoutCache {
 public:
  struct Line {
    std::uint32_t first, count;  // glyph quads of this line
    float width;                 // its advance, for alignment
  };
  struct Layout {
    float size = 0;                      // the pixel size it is drawn at (best fit may shrink it)
    std::vector<FontAtlas::Quad> quads;  // every line's, each from x = 0 on its own baseline
    std::vector<Line> lines;
  };

  // The layout of text in a rectangle of width x height canvas units, with font (regular or
  // bold, as its style asks). Valid until the next call for the same Text.
  const Layout& Get(const Text& text, const FontAtlas& font, float width, float height);
  // Forgets the layouts of texts that are gone; call now and then (once a frame is plenty).
  void DropDead();
  std::size_t size() const { return entries_.size(); }
  static constexpr int kMaxFontSize = 1000;  // canvas units; larger sizes are drawn at this

 private:
  struct Entry {
    // What the layout was made from.
    std::string text;
    const FontAtlas* font = nullptr;
    int fontSize = 0, minFontSize = 0;
    bool wrap = false, bestFit = false, allCaps = false;
    float lineSpacing = 0, width = -1, height = -1;
    std::string shown;  // the text as drawn, when that is not text (all capitals)
    Layout layout;
  };
  void Build(const Text& text, const FontAtlas& font, float width, float height, Entry& e);

  std::unordered_map<std::uint64_t, Entry> entries_;  // by the Text's object id
  std::vector<FontAtlas::LineRange> ranges_;
};

}  // namespace rr
