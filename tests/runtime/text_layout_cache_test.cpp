#include "runtime/text_layout_cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/allocation_counter.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"

namespace rr {
namespace {

class TextLayoutCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(font.Load(FontAtlas::kDefaultFont, &error)) << error;
    text = GameObject::Create("Label")->AddComponent<Text>();
    text->fontSize = 40;
    text->text = "one two three four";
  }
  // The lines as the glyph counts they hold.
  std::vector<std::uint32_t> Counts(const TextLayoutCache::Layout& l) {
    std::vector<std::uint32_t> out;
    for (const auto& line : l.lines) out.push_back(line.count);
    return out;
  }
  World world;
  FontAtlas font;
  Text* text = nullptr;
  TextLayoutCache cache;
};

// The layout follows every change that decides it, and is the same layout, made without any
// allocation, while nothing changes.
TEST_F(TextLayoutCacheTest, LaysTextOutAgainOnlyWhenItOrItsRectangleChanges) {
  const float wide = font.Measure("one two three four", 40) + 1, narrow = font.Measure("one two", 40) + 1;
  EXPECT_EQ(Counts(cache.Get(*text, font, wide, 100)), (std::vector<std::uint32_t>{15}));  // spaces draw nothing

  const AllocationCounts before = AllocationCounter::Now();
  const TextLayoutCache::Layout* again = &cache.Get(*text, font, wide, 100);
  EXPECT_EQ((AllocationCounter::Now() - before).allocations, 0u);
  EXPECT_EQ(Counts(*again), (std::vector<std::uint32_t>{15}));

  struct Step {
    const char* what;
    std::function<void()> change;
    float width;
    std::vector<std::uint32_t> counts;
  };
  const Step steps[] = {
      {"narrower rectangle: wrapped", [] {}, narrow, {6, 5, 4}},
      {"new text", [&] { text->text = "one two three"; }, narrow, {6, 5}},
      {"wrapping off", [&] { text->wrap = false; }, narrow, {11}},
      {"a line break always breaks", [&] { text->text = "one\ntwo"; }, narrow, {3, 3}},
      {"an empty line", [&] { text->text = "one\n\ntwo"; }, narrow, {3, 0, 3}},
      {"in capitals: wider, so wrapped", [&] { text->text = "one two", text->wrap = true, text->allCaps = true; }, narrow,
       {3, 3}},
      {"as written again", [&] { text->allCaps = false; }, narrow, {6}},
  };
  for (const Step& s : steps) {
    s.change();
    EXPECT_EQ(Counts(cache.Get(*text, font, s.width, 100)), s.counts) << s.what;
  }
  // A bigger font is drawn bigger; best fit brings it back down into the rectangle.
  text->text = "one";
  const float small = cache.Get(*text, font, wide, 100).size;
  text->fontSize = 200;
  EXPECT_EQ(cache.Get(*text, font, wide, 100).size, 200);
  text->bestFit = true;
  const TextLayoutCache::Layout& fitted = cache.Get(*text, font, wide, 100);
  EXPECT_LT(fitted.size, 200);
  EXPECT_GE(fitted.size, small);
  EXPECT_LE(fitted.lines[0].width, wide);
}

TEST_F(TextLayoutCacheTest, ForgetsTheTextsThatAreGone) {
  cache.Get(*text, font, 100, 100);
  Text* other = GameObject::Create("Other")->AddComponent<Text>();
  other->text = "x";
  cache.Get(*other, font, 100, 100);
  EXPECT_EQ(cache.size(), 2u);
  world.Destroy(other->gameObject());
  world.Tick(0.02f);
  cache.DropDead();
  EXPECT_EQ(cache.size(), 1u);
}

// Wrapping as before: lines are whole words with their spaces, a break eats one space, spaces
// that would start a line go, and a word wider than the width stays whole.
TEST(FontAtlasWrap, BreaksBetweenWords) {
  FontAtlas font;
  std::string error;
  ASSERT_TRUE(font.Load(FontAtlas::kDefaultFont, &error)) << error;
  const float w = font.Measure("aaaa bbbb", 20) + 0.5f;
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"aaaa bbbb", {"aaaa bbbb"}},
      {"aaaa bbbb cccc", {"aaaa bbbb", "cccc"}},
      {"aaaa  bbbb cccc", {"aaaa ", "bbbb cccc"}},
      {"  aaaa", {"aaaa"}},
      {"aaaaaaaaaaaaaaaaaaaa bb", {"aaaaaaaaaaaaaaaaaaaa", "bb"}},
      {"aaaa\nbbbb cccc dddd", {"aaaa", "bbbb cccc", "dddd"}},
      {"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(font.Wrap(c.text, 20, w), c.lines) << c.text;
  EXPECT_EQ(font.Wrap("aaaa bbbb cccc\ndd", 20, 0), (std::vector<std::string>{"aaaa bbbb cccc", "dd"}));
}

}  // namespace
}  // namespace rr
