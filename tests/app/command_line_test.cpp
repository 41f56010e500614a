/*
 * Checks that ParseCommandLine turns an argument list into RunOptions, or refuses it with an error
 * text. One test feeds it accepted command lines and reads back the options; the other runs a
 * table of refused ones. Both go through a helper that puts the program name in front, so the
 * cases list only what a user would type.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace rr {
namespace {

std::optional<CommandLine> Parse(std::vector<const char*> args, std::string* error = nullptr) {
  // Position 0 of an argument vector is the program's name, so the options under test start at 1.
  // The list is taken by value, which leaves the caller's table unchanged.
  args.insert(args.begin(), "rotraid");
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), error);
}

TEST(CommandLine, ReadsEveryOption) {
  auto cl = Parse({"--headless", "--render", "--scene", "CollectRots", "--seconds", "12.5", "--dt", "0.02", "--seed",
                   "42", "--data-dir", "/tmp/d", "--script", "s.txt", "--dump", "d.json", "--screenshot", "s.png",
                   "--offline", "--ads", "fill=0.5,latency=1", "--deeplink", "rotraid://open?x=1", "--now",
                   "2026-12-25T23:59:00Z", "--stats", "--content", "/tmp/c"});
  ASSERT_TRUE(cl);
  const RunOptions& o = cl->options;
  EXPECT_TRUE(o.headless && o.render && o.offline && o.stats);
  EXPECT_FALSE(cl->help);
  EXPECT_EQ(o.scene, "CollectRots");
  EXPECT_EQ(o.seconds, 12.5);
  // Only --seconds was given; asking for both limits is refused in the test below.
  EXPECT_FALSE(o.frames);
  EXPECT_EQ(o.dt, 0.02f);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.scriptFile, "s.txt");
  EXPECT_EQ(o.dumpFile, "d.json");
  EXPECT_EQ(o.screenshotFile, "s.png");
  EXPECT_EQ(o.ads, "fill=0.5,latency=1");
  EXPECT_EQ(o.deeplink, "rotraid://open?x=1");
  // The time of day is read as UTC: 1798156800 is midnight of that day, and 23:59:00 adds 86340
  // seconds.
  EXPECT_EQ(o.now, 1798243140);
  EXPECT_EQ(o.contentDir, "/tmp/c");
  EXPECT_FALSE(o.bot);
  auto bot = Parse({"--bot", "7", "--seconds", "3600"});
  ASSERT_TRUE(bot);
  EXPECT_EQ(bot->options.bot, 7u);
  EXPECT_TRUE(bot->options.headless) << "the bot plays headless";

  auto frames = Parse({"--frames", "600", "--scene", "2"});
  ASSERT_TRUE(frames);
  EXPECT_EQ(frames->options.frames, 600);
  EXPECT_EQ(frames->options.scene, "2");
  EXPECT_TRUE(Parse({"--help"})->help);
  // Nothing given: a window run with the defaults decided later.
  auto none = Parse({});
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->options.headless || none->options.stats || none->options.dt || none->options.seed || none->options.seconds);
}

TEST(CommandLine, BadOptionsAreRefusedWithTheirName) {
  // Each row is one whole command line: unknown or bare words, missing, malformed or out-of-range
  // values, and pairs that exclude each other.
  const std::vector<std::vector<const char*>> cases = {
      {"--fullscreen"}, {"headless"},        {"--scene"},          {"--seconds", "soon"}, {"--seconds", "-1"},
      {"--frames", "1.5"}, {"--frames", "-3"}, {"--dt", "0"},       {"--dt", "2"},         {"--dt", "inf"},
      {"--seed", "-1"},    {"--seed", "x"},    {"--dump", ""},      {"--seconds", "1", "--frames", "2"},
      {"--now", "2026-12-25T23:59:00"}, {"--now", "today"}, {"--now"},
      {"--bot"}, {"--bot", "-2"}, {"--bot", "1", "--script", "s.txt"}, {"--content"},
  };
  for (const auto& args : cases) {
    std::string error;
    EXPECT_FALSE(Parse(args, &error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
    // Two dashes have to appear even for the bare word headless.
    EXPECT_NE(error.find("--"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace rr
