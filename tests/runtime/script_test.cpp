/*
 * Passes scripts as text to ParseScript and checks what comes back: on success a list of commands,
 * each with its line number and a data value read by type through std::get; on failure a false
 * result, with the line and message left in the ScriptError. The tests cover a long valid script,
 * a table of bad lines, a byte order mark and, through LoadScript, a file that cannot be opened.
 */
#include "runtime/script.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

TEST(ScriptParser, ReadsEveryCommand) {
  const char* text =
      "# a comment, then a blank line\n"
      "\n"
      "wait 1.5\n"
      "axis Horizontal -0.5\n"
      "click \"HUD/Pick Btn\"\n"
      "tap 10 20\n"
      "drag 1 2 3 4 0.25\n"
      "key space\n"
      "key W down   # held\n"
      "key Up up\n"
      "ad watch\n"
      "ad close\n"
      "ad fail\n"
      "network off\n"
      "dump out/state.json\n"
      "screenshot shot.png\n"
      "warp Player 1 0 -2.5\n"
      "pref set Coins int 45000\n"
      "pref set Volume float 0.25\n"
      "pref set Name string Rot  Raider\n"
      "expect-log [Player] Unauthorized intruder: Guard\n"
      "expect-log \"# not a comment\"\n"
      "clock set 2026-12-25T23:59:00Z\n"
      "clock advance 86400\n";
  ScriptError error;
  auto script = ParseScript(text, &error, "t.txt");
  ASSERT_TRUE(script) << error.ToString("t.txt");
  ASSERT_EQ(script->commands.size(), 22u);
  const auto& c = script->commands;
  EXPECT_EQ(c[0].line, 3);
  EXPECT_FLOAT_EQ(std::get<script::Wait>(c[0].data).seconds, 1.5f);
  EXPECT_EQ(std::get<script::Axis>(c[1].data).name, "Horizontal");
  EXPECT_FLOAT_EQ(std::get<script::Axis>(c[1].data).value, -0.5f);
  EXPECT_EQ(std::get<script::Click>(c[2].data).path, "HUD/Pick Btn");
  EXPECT_FLOAT_EQ(std::get<script::Tap>(c[3].data).y, 20);
  EXPECT_FLOAT_EQ(std::get<script::Drag>(c[4].data).seconds, 0.25f);
  EXPECT_EQ(std::get<script::Key>(c[5].data).name, "Space");  // SDL's spelling
  EXPECT_EQ(std::get<script::Key>(c[5].data).action, script::Key::Action::Press);
  EXPECT_EQ(std::get<script::Key>(c[6].data).action, script::Key::Action::Down);
  EXPECT_EQ(std::get<script::Key>(c[7].data).name, "Up");
  EXPECT_EQ(std::get<script::Key>(c[7].data).action, script::Key::Action::Up);
  EXPECT_EQ(std::get<script::Ad>(c[8].data).answer, script::Ad::Answer::Watch);
  EXPECT_EQ(std::get<script::Ad>(c[9].data).answer, script::Ad::Answer::Close);
  EXPECT_EQ(std::get<script::Ad>(c[10].data).answer, script::Ad::Answer::Fail);
  EXPECT_FALSE(std::get<script::Network>(c[11].data).on);
  EXPECT_EQ(std::get<script::Dump>(c[12].data).file, "out/state.json");
  EXPECT_EQ(std::get<script::Screenshot>(c[13].data).file, "shot.png");
  EXPECT_FLOAT_EQ(std::get<script::Warp>(c[14].data).z, -2.5f);
  EXPECT_EQ(std::get<script::PrefSet>(c[15].data).intValue, 45000);
  EXPECT_FLOAT_EQ(std::get<script::PrefSet>(c[16].data).floatValue, 0.25f);
  EXPECT_EQ(std::get<script::PrefSet>(c[17].data).text, "Rot  Raider");  // spacing kept
  // Unquoted text runs to the end of the line, spaces and colon included; quotes let the next one
  // begin with a # without being cut as a comment.
  EXPECT_EQ(std::get<script::ExpectLog>(c[18].data).text, "[Player] Unauthorized intruder: Guard");
  EXPECT_EQ(std::get<script::ExpectLog>(c[19].data).text, "# not a comment");
  EXPECT_TRUE(std::get<script::Clock>(c[20].data).set);
  // Unix seconds: midnight of that day is 1798156800, and 23:59:00 adds 86340.
  EXPECT_EQ(std::get<script::Clock>(c[20].data).utc, 1798243140);
  EXPECT_FALSE(std::get<script::Clock>(c[21].data).set);
  EXPECT_DOUBLE_EQ(std::get<script::Clock>(c[21].data).seconds, 86400);
}

TEST(ScriptParser, BadLineStopsAtItsNumber) {
  struct Case {
    const char* line;
    const char* message;  // part of the message
  };
  // Near misses must fail too: nan is refused although C can read it as a float, 1.5 is not cut to
  // 1, and 99999999999 is past 2147483647.
  const Case cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"wait", "usage: wait S"},
      {"wait soon", "not a number"},
      {"wait -1", ">= 0"},
      {"wait nan", "not a number"},
      {"tap 1", "usage: tap X Y"},
      {"drag 1 2 3 4", "usage: drag"},
      {"key", "usage: key NAME"},
      {"key NoSuchKey", "unknown key"},
      {"key E sideways", "down or up"},
      {"ad skip", "watch, close or fail"},
      {"network maybe", "on or off"},
      {"warp Player 1 2", "usage: warp"},
      {"pref get Coins int 1", "usage: pref set"},
      {"pref set Coins int 1.5", "32-bit integer"},
      {"pref set Coins int 99999999999", "32-bit integer"},
      {"pref set Coins bool 1", "int, float or string"},
      {"expect-log", "usage: expect-log"},
      {"clock set tomorrow", "not a UTC time"},
      {"clock set 2026-12-25T23:59:00", "not a UTC time"},
      {"clock advance soon", "not a number"},
      {"clock rewind 5", "usage: clock"},
      {"click \"HUD/Pick", "unterminated quote"},
  };
  for (const Case& c : cases) {
    // The bad line comes third, after a command and a comment, so the expected 3 shows that
    // comment lines are counted and that the good line after it does not move the error.
    const std::string text = std::string("wait 1\n# fine so far\n") + c.line + "\nwait 1\n";
    ScriptError error;
    EXPECT_FALSE(ParseScript(text, &error)) << c.line;
    EXPECT_EQ(error.line, 3) << c.line;
    EXPECT_NE(error.message.find(c.message), std::string::npos) << c.line << " -> " << error.message;
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(error.ToString("s.txt").rfind("s.txt:3: ", 0), 0u) << error.ToString("s.txt");
  }
}

TEST(ScriptParser, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
  ScriptError error;
  // The \xBF escape ends at the w because that is no hex digit; a command starting with a to f,
  // such as click, would be read into the escape.
  auto script = ParseScript("\xEF\xBB\xBFwait 1\n", &error);
  ASSERT_TRUE(script) << error.message;
  ASSERT_EQ(script->commands.size(), 1u);
  EXPECT_FLOAT_EQ(std::get<script::Wait>(script->commands[0].data).seconds, 1);
  EXPECT_FALSE(ParseScript("wait 1\n\xEF\xBB\xBFwait 1\n", &error)) << "only at the start of the file";
}

TEST(ScriptParser, MissingFileIsAnError) {
  ScriptError error;
  EXPECT_FALSE(LoadScript("/nonexistent/script.txt", &error));
  EXPECT_EQ(error.line, 0);
  EXPECT_EQ(error.ToString("/nonexistent/script.txt"), "/nonexistent/script.txt: cannot open script");
}

}  // namespace
}  // namespace rr
