#include "runtime/json_writer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace rr {
namespace {

// Every string a dump holds comes through the writer: bytes that are not UTF-8 (a deep link, a
// key or a stored string can hold any) become U+FFFD, so every dump parses.
TEST(JsonWriter, StringsAreValidUtf8WhateverBytesTheyHold) {
  struct Case {
    const char* what;
    std::string in;
    std::string out;  // as a parser reads it back
  };
  const std::string bad = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"plain text", "Rot Raid", "Rot Raid"},
      {"controls and quotes", "a\"b\\c\n\x01", "a\"b\\c\n\x01"},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"a byte no UTF-8 uses", "a\xFF" "b", "a" + bad + "b"},
      {"a lone continuation byte", "\x80", bad},
      {"a sequence cut short", "x\xE2\x82", "x" + bad},
      {"a sequence cut by a plain byte", "\xE2\x82" "A", bad + "A"},
      {"an overlong encoding", "\xC0\x80", bad + bad},
      {"an overlong three bytes", "\xE0\x80\xAF", bad + bad + bad},
      {"a surrogate", "\xED\xA0\x80", bad + bad + bad},
      {"past U+10FFFF", "\xF4\x90\x80\x80", bad + bad + bad + bad},
      {"a nul byte", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JsonWriter out;
    out.BeginObject();
    out.Key(c.in);
    out.String(c.in);
    out.EndObject();
    const nlohmann::json j = nlohmann::json::parse(out.str(), nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << out.str();
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j.begin().key(), c.out);
    EXPECT_EQ(j.begin().value().get<std::string>(), c.out);
  }
}

}  // namespace
}  // namespace rr
