/*
 * Checks that the content compiled into the program equals the files in the source tree, and that
 * the layout readers turn bad JSON into defaults plus logged errors. The first test compares
 * embedded bytes with the files on disk, so it needs RR_SOURCE_DIR or a working directory at the
 * source root. The other tests put their own text in place under the name probe.json, read it back
 * through the layout functions, and examine the captured log or the file's reported problem. That
 * text outlives the fixture object, so it is reset after each of them.
 */
#include "scenes/common/layout_json.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/debug.h"
#include "scenes/common/embedded_content.h"

namespace rr {
// Stands outside the unnamed namespace below: declared in there, the name would have internal
// linkage and could not bind to a definition in another source file.
extern const EmbeddedFile kProbeFiles[];
extern const std::size_t kProbeFilesCount;

namespace {

// Binary mode keeps line endings untouched, which a byte comparison needs. A file that cannot be
// opened reads as an empty string, so a wrong directory shows up as a mismatch rather than as an
// error here.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each entry adds at least its newline, so an empty result means that nothing was logged; the
// price cases rely on this.
std::string Joined(const LogCapture& log) {
  std::string text;
  for (const LogEntry& e : log.Entries()) text += e.message + "\n";
  return text;
}

std::string SourceDir() {
  const char* dir = std::getenv("RR_SOURCE_DIR");
  return dir ? dir : ".";
}

// The files are built in byte for byte, whatever they hold (a text that would end a raw
// string literal was once cut there without a word).
TEST(EmbeddedContent, EveryFileIsBuiltInByteForByte) {
  // With an empty table the loop would pass without comparing anything.
  ASSERT_GT(kEmbeddedFilesCount, 0u);
  for (std::size_t i = 0; i < kEmbeddedFilesCount; ++i) {
    const EmbeddedFile& f = kEmbeddedFiles[i];
    // The explicit size keeps zero bytes inside a file from cutting the string short.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.bytes), f.size), ReadFile(SourceDir() + "/data/" + f.name))
        << f.name;
  }
  ASSERT_EQ(kProbeFilesCount, 1u);
  const std::string probe = ReadFile(SourceDir() + "/tests/scenes/common/content/probe.json");
  // The probe must hold the sequence that closes a raw string with the delimiter rrjson; without
  // it the comparison below would not exercise that case.
  ASSERT_NE(probe.find(")rrjson\""), std::string::npos);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(kProbeFiles[0].bytes), kProbeFiles[0].size), probe);
}

class LayoutJsonTest : public ::testing::Test {
 protected:
  void TearDown() override { layout::ResetContent(); }
  LogCapture log;
};

// A value of the wrong kind or outside its range reads as the default, with one error that
// names the file and the field.
TEST_F(LayoutJsonTest, ReadsAreTypedAndRangedAndNameTheFileAndTheField) {
  layout::SetFileText("probe.json", R"({
    "rots": [
      {"basePrice": 1200},
      {"basePrice": "1200"},
      {"basePrice": 2147483648},
      {"basePrice": -50000},
      {"basePrice": 12.5},
      {"basePrice": 1200.0}
    ],
    "speed": 1e300, "scale": "big", "on": 1, "name": 5, "at": [1, "2", 3], "far": [3e38, 0, 1], "tint": "#12345G",
    "nested": 7
  })");
  const layout::Json& file = layout::File("probe.json");
  const layout::Json& rots = layout::Member(file, "rots");
  ASSERT_EQ(rots.size(), 6u);
  struct Case {
    int price;
    const char* message;  // null: read without a word
  };
  // One row per entry of rots, in the same order. 2147483648 is one more than a 32-bit int holds,
  // so it must be refused, not wrapped; 12.5 has a fraction and fails, while 1200.0 is whole and
  // passes.
  const Case cases[] = {
      {1200, nullptr},
      {0, "data/probe.json: rots[1].basePrice: \"1200\" is not a number; using 0"},
      {0, "data/probe.json: rots[2].basePrice: 2147483648 is outside 0 .. 1000000000; using 0"},
      {0, "data/probe.json: rots[3].basePrice: -50000 is outside 0 .. 1000000000; using 0"},
      {0, "data/probe.json: rots[4].basePrice: 12.5 is not a whole number; using 0"},
      {1200, nullptr},
  };
  for (std::size_t i = 0; i < rots.size(); ++i) {
    SCOPED_TRACE(i);
    // Each row is judged on its own messages; otherwise the errors of rows 1 to 4 would fail the
    // empty-log check of row 5.
    log.Clear();
    EXPECT_EQ(layout::Int(rots[i], "basePrice", 0, 0, 1000000000), cases[i].price);
    if (cases[i].message) {
      EXPECT_TRUE(log.Contains(cases[i].message)) << Joined(log);
    } else {
      EXPECT_TRUE(Joined(log).empty()) << Joined(log);
    }
  }
  log.Clear();
  EXPECT_EQ(layout::Number(file, "speed", 4), 4);
  EXPECT_EQ(layout::Number(file, "scale", 1), 1);
  EXPECT_EQ(layout::Flag(file, "on", false), false);
  EXPECT_EQ(layout::String(file, "name", "Rot"), "Rot");
  EXPECT_EQ(layout::Vec3(file, "at", Vector3(0.5f)), Vector3(0.5f));
  EXPECT_EQ(layout::Vec3(file, "far", Vector3(0.5f)), Vector3(0.5f)) << "no place or size is past 100 km";
  EXPECT_EQ(layout::Colour(file, "tint", Color(1, 0, 0, 1)), Color(1, 0, 0, 1));
  // The value 7 has no members, so x reads as 3, and the error looked for below names nested.
  EXPECT_EQ(layout::Number(layout::Member(file, "nested"), "x", 3), 3);
  EXPECT_EQ(layout::Number(file, "missing", 9), 9);
  for (const char* field : {"speed", "scale", "on", "name", "at", "far", "tint", "nested"})
    EXPECT_TRUE(log.Contains(std::string("data/probe.json: ") + field + ": ")) << field << "\n" << Joined(log);
  EXPECT_FALSE(log.Contains("missing")) << "an absent key reads its default without a word";
  // Each problem is said once, however often the field is read.
  const std::size_t once = log.Entries().size();
  layout::Number(file, "speed", 4);
  EXPECT_EQ(log.Entries().size(), once);
}

TEST_F(LayoutJsonTest, AFileThatIsNoJsonObjectSaysWhereAndReadsAsEmpty) {
  const struct {
    const char* text;
    const char* problem;
  } cases[] = {
      {"{\"a\": 1,", "data/probe.json: not valid JSON ("},
      {"[1, 2]", "data/probe.json: holds array, not an object"},
      {"", "data/probe.json: not valid JSON ("},
  };
  for (const auto& c : cases) {
    layout::SetFileText("probe.json", c.text);
    EXPECT_TRUE(layout::File("probe.json").empty()) << c.text;
    // Only the start of the problem is compared, which leaves the parser's own wording after the
    // bracket free to vary.
    EXPECT_EQ(layout::FileProblem("probe.json").rfind(c.problem, 0), 0u) << layout::FileProblem("probe.json");
  }
  layout::SetFileText("probe.json", "{\"a\": 1}  // a comment is fine");
  // The same name held broken text a moment ago, so an empty problem also shows that new text
  // replaces the old verdict.
  EXPECT_EQ(layout::FileProblem("probe.json"), "");
  EXPECT_EQ(layout::Int(layout::File("probe.json"), "a", 0, 0, 9), 1);
}

}  // namespace
}  // namespace rr
