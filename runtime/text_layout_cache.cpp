/*
 * Keeps the wrapped, measured glyph quads of each Text and rebuilds them when something they
 * depend on has changed. Get compares the stored inputs with the present ones and calls Build on a
 * difference; Build records the inputs, picks a size and fills the layout. ranges_ is scratch
 * space shared by all builds and means nothing between them.
 */
#include "runtime/text_layout_cache.h"

#include <algorithm>

#include "engine/ui/text.h"

namespace rr {
namespace {

// The generation fills the upper 32 bits, so a new object in a reused slot gets a key of its own.
std::uint64_t KeyOf(ObjectId id) { return (static_cast<std::uint64_t>(id.generation) << 32) | id.index; }

}  // namespace

const TextLayoutCache::Layout& TextLayoutCache::Get(const Text& text, const FontAtlas& font, float width,
                                                    float height) {
  // A new entry has a null font, which matches no real one, so the first call always builds.
  Entry& e = entries_[KeyOf(text.id())];
  // A new field of Text that affects the layout must be added here and in Build, or stale glyphs
  // stay. Colour and alignment are left out because the renderer applies them.
  const bool same = e.font == &font && e.fontSize == text.fontSize && e.minFontSize == text.minFontSize &&
                    e.wrap == text.wrap && e.bestFit == text.bestFit && e.allCaps == text.allCaps &&
                    e.lineSpacing == text.lineSpacing &&
                    e.width == width && e.height == height && e.text == text.text;
  if (!same) Build(text, font, width, height, e);
  return e.layout;
}

void TextLayoutCache::Build(const Text& text, const FontAtlas& font, float width, float height, Entry& e) {
  e.text = text.text;  // assign: reuses the entry's storage when it fits
  e.font = &font;
  e.fontSize = text.fontSize;
  e.minFontSize = text.minFontSize;
  e.wrap = text.wrap;
  e.bestFit = text.bestFit;
  e.allCaps = text.allCaps;
  e.lineSpacing = text.lineSpacing;
  e.width = width;
  e.height = height;

  // Capitals of ASCII letters only: the font's other letters keep their case.
  std::string_view shown = text.text;
  if (text.allCaps) {
    e.shown = text.text;
    for (char& c : e.shown)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    shown = e.shown;
  }
  // Width 0 tells the font not to wrap.
  const float wrapWidth = text.wrap ? width : 0;
  float size = static_cast<float>(std::clamp(text.fontSize, 1, kMaxFontSize));
  font.WrapRanges(shown, size, wrapWidth, ranges_);
  if (text.bestFit) {
    const float smallest = static_cast<float>(std::clamp(text.minFontSize, 1, kMaxFontSize));
    // Shrinks by 5% but at least 1 unit: 40 goes to 38, while 20 goes to 19. Lines are wrapped
    // again at each size, since a smaller size fits more on a line. At the smallest size the text
    // is kept even if it overflows.
    while (size > smallest) {
      float widest = 0;
      for (const auto& r : ranges_)
        widest = std::max(widest, font.Measure(shown.substr(r.begin, r.length), size));
      const float tall = font.lineHeight(size) * text.lineSpacing * static_cast<float>(ranges_.size());
      if (widest <= width && tall <= height) break;
      size = std::max(smallest, size - std::max(1.0f, size * 0.05f));
      font.WrapRanges(shown, size, wrapWidth, ranges_);
    }
  }
  Layout& out = e.layout;
  out.size = size;
  out.quads.clear();
  out.lines.clear();
  for (const auto& r : ranges_) {
    const std::string_view line = shown.substr(r.begin, r.length);
    const auto first = static_cast<std::uint32_t>(out.quads.size());
    font.Layout(line, size, out.quads);
    out.lines.push_back({first, static_cast<std::uint32_t>(out.quads.size()) - first, font.Measure(line, size)});
  }
}

void TextLayoutCache::DropDead() {
  std::erase_if(entries_, [](const auto& kv) {
    // Undoes KeyOf: the low half is the index, the high half the generation.
    const ObjectId id{static_cast<std::uint32_t>(kv.first), static_cast<std::uint32_t>(kv.first >> 32)};
    return ObjectRegistry::Resolve(id) == nullptr;
  });
}

}  // namespace rr
