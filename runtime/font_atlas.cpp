/*
 * Bakes two codepoint ranges of a TrueType font into one single-channel bitmap, then measures,
 * wraps and places UTF-8 text with the stored glyph metrics. Load has to succeed first; until then
 * Measure gives 0 and Layout adds nothing. Metrics are kept at the bake size and scaled by the
 * asked size over kBakePixels on use. Text passes through NextCodepoint and GlyphFor, and line
 * breaking rests on Measure, so wrapped widths agree with the placed glyphs.
 */
#include "runtime/font_atlas.h"

#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

namespace rr {

namespace {

// The codepoint at s[i], moving i past it; a malformed sequence reads as '?' and moves one byte.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The lead byte's top bits tell how many bytes follow: 0xC3 one, 0xE2 two, 0xF0 three. A stray
  // continuation byte such as 0x80 gives -1.
  const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  // Also catches a sequence cut off by the end of the text, so the loop below never reads past it.
  // The caller must pass i < s.size().
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
    ++i;
    return '?';
  }
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three following
  // bytes. For C3 A9 that is 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
  std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
  bool ok = true;
  for (int k = 1; k <= extra; ++k) {
    const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((cc >> 6) != 2) ok = false;
    cp = (cp << 6) | (cc & 0x3F);
  }
  // After a bad sequence only the lead byte is skipped, so C3 41 reads as '?' and then 'A'.
  i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
  return ok ? cp : '?';
}

}  // namespace

std::vector<std::uint32_t> FontAtlas::DecodeUtf8(std::string_view s) {
  std::vector<std::uint32_t> out;
  // The loop needs no step of its own: NextCodepoint moves i by at least one byte.
  for (std::size_t i = 0; i < s.size();) out.push_back(NextCodepoint(s, i));
  return out;
}

bool FontAtlas::Load(const std::string& path, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    if (error) *error = "cannot read font " + path + " (package fonts-dejavu-core)";
    return false;
  }
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  // The empty check comes first because the offset lookup reads the data. info keeps pointing into
  // ttf, which must outlive the metrics calls below.
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    if (error) *error = "not a TrueType font: " + path;
    return false;
  }
  std::vector<stbtt_bakedchar> baked(kCount);
  pixels_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  // The result is the first unused row when every glyph fitted, and zero or negative when some did
  // not.
  const int rows = stbtt_BakeFontBitmap(ttf.data(), 0, kBakePixels, pixels_.data(), kAtlasSize, kAtlasSize,
                                        static_cast<int>(kFirst), static_cast<int>(kCount), baked.data());
  // The typographic punctuation (quotes, dashes, ellipsis) goes in the rows below.
  std::vector<stbtt_bakedchar> punctuation(kPunctuationCount);
  // Starts at the first free row with the height that is left, so these glyph positions count from
  // that row; keep adds it back.
  const int more = rows > 0 ? stbtt_BakeFontBitmap(ttf.data(), 0, kBakePixels, pixels_.data() + rows * kAtlasSize,
                                                   kAtlasSize, kAtlasSize - rows, static_cast<int>(kPunctuationFirst),
                                                   static_cast<int>(kPunctuationCount), punctuation.data())
                            : 0;
  if (rows <= 0 || more <= 0) {
    // Empty pixels are what loaded() tests, so a half-baked atlas is not taken for a usable one.
    pixels_.clear();
    if (error) *error = "cannot bake font " + path;
    return false;
  }
  glyphs_.clear();
  auto keep = [this](const stbtt_bakedchar& b, float top) {
    glyphs_.push_back({static_cast<float>(b.x0), static_cast<float>(b.y0) + top, static_cast<float>(b.x1),
                       static_cast<float>(b.y1) + top, b.xoff, b.yoff, b.xadvance});
  };
  // GlyphFor relies on this order: the Latin-1 range first, then the punctuation.
  for (const stbtt_bakedchar& b : baked) keep(b, 0);
  for (const stbtt_bakedchar& b : punctuation) keep(b, static_cast<float>(rows));
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
  ascent_ = static_cast<float>(asc) * scale;
  // A font's descent is normally negative, which is why lineHeight subtracts it.
  descent_ = static_cast<float>(desc) * scale;
  lineGap_ = static_cast<float>(gap) * scale;
  return true;
}

// Needs a loaded atlas. 'A' (65) is glyph 65 - 32 = 33, the dash 0x2014 is 224 + 4 = 228, and a
// codepoint outside both ranges becomes '?'.
const FontAtlas::Glyph& FontAtlas::GlyphFor(std::uint32_t cp) const {
  if (cp >= kPunctuationFirst && cp < kPunctuationFirst + kPunctuationCount)
    return glyphs_[kCount + cp - kPunctuationFirst];
  if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
  return glyphs_[cp - kFirst];
}

float FontAtlas::Measure(std::string_view utf8, float size) const {
  if (!loaded()) return 0;
  float x = 0;
  for (std::size_t i = 0; i < utf8.size();) x += GlyphFor(NextCodepoint(utf8, i)).xadvance;
  return x * size / kBakePixels;
}

void FontAtlas::Layout(std::string_view utf8, float size, std::vector<Quad>& out) const {
  if (!loaded()) return;
  const float k = size / kBakePixels, inv = 1.0f / kAtlasSize;
  float x = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const Glyph& g = GlyphFor(NextCodepoint(utf8, i));
    // A glyph without area, such as the space, adds no quad but still advances x. Quads are
    // appended; out is not cleared.
    if (g.x1 > g.x0) {
      Quad q;
      q.min = {(x + g.xoff) * k, g.yoff * k};
      q.max = {(x + g.xoff + (g.x1 - g.x0)) * k, (g.yoff + (g.y1 - g.y0)) * k};
      // v is first taken within this atlas, then moved to its place in the shared texture: y0 =
      // 512 with scale 0.5 and offset 0.5 gives 0.75.
      q.uvMin = {g.x0 * inv, g.y0 * inv * vScale_ + vOffset_};
      q.uvMax = {g.x1 * inv, g.y1 * inv * vScale_ + vOffset_};
      out.push_back(q);
    }
    x += g.xadvance;
  }
}

std::vector<std::string> FontAtlas::Wrap(std::string_view text, float size, float maxWidth) const {
  std::vector<LineRange> ranges;
  WrapRanges(text, size, maxWidth, ranges);
  std::vector<std::string> lines;
  for (const LineRange& r : ranges) lines.emplace_back(text.substr(r.begin, r.length));
  return lines;
}

void FontAtlas::WrapRanges(std::string_view text, float size, float maxWidth, std::vector<LineRange>& out) const {
  out.clear();
  std::size_t start = 0;
  // The <= gives empty text one empty line, and text ending in '\n' an empty last line. Setting
  // next to size + 1 ends the loop.
  while (start <= text.size()) {
    const std::size_t nl = text.find('\n', start);
    const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    const std::size_t next = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    if (maxWidth <= 0) {
      out.push_back({start, end - start});
      start = next;
      continue;
    }
    // A line is whole words with the spaces between them; the space where it breaks, and spaces
    // that would start a line, belong to no line.
    std::size_t lineStart = start, lineEnd = start;
    for (std::size_t i = start; i <= end;) {
      std::size_t sp = text.find(' ', i);
      if (sp == std::string_view::npos || sp > end) sp = end;
      // Nothing is on the line yet, so it starts at this word, however wide. Leading spaces are
      // skipped the same way.
      if (lineEnd == lineStart) {
        lineStart = i;
      } else if (Measure(text.substr(lineStart, sp - lineStart), size) > maxWidth) {
        out.push_back({lineStart, lineEnd - lineStart});
        lineStart = i;
      }
      lineEnd = sp;
      i = sp + 1;
    }
    out.push_back({lineStart, lineEnd - lineStart});
    start = next;
  }
}

}  // namespace rr
