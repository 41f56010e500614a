/*
 * Turns script text into a list of typed commands, or into the first error found. LoadScript reads
 * the bytes under a size cap and hands them to ParseScript, which cuts them into lines, splits
 * each into tokens and gives those to a LineParser of their own. A step that fails writes its
 * message through a shared pointer and returns an empty optional, which ParseScript pairs with the
 * line number; the commands read so far are then dropped, so callers get a whole script or none.
 */
#include "runtime/script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <SDL.h>

#include "engine/platform/wall_clock.h"
#include "runtime/input_mapper.h"

namespace rr {
namespace {

struct Token {
  std::string text;
  std::size_t begin, end;  // span in the line, quotes included
  bool quoted;
};

// Splits a line into tokens; false (with message) for an unterminated quote.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& message) {
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // Counting '\r' as a blank keeps the end of a CRLF line from sticking to an unquoted last
    // token.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A '#' opens a comment only where a token would begin; in a#b it is ordinary text.
    if (c == '#') break;
    Token t{{}, i, i, c == '"'};
    if (t.quoted) {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char q = line[i++];
        if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          t.text += line[i++];
        } else if (q == '"') {
          closed = true;
          break;
        } else {
          t.text += q;
        }
      }
      if (!closed) {
        message = "unterminated quote";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') t.text += line[i++];
    }
    // For a quoted token this is just past the closing quote, so "a"b gives two tokens, a and b,
    // without a blank between them.
    t.end = i;
    tokens.push_back(std::move(t));
  }
  return true;
}

// Accepts the token only if all of it is a finite number: "1.5s" fails because from_chars stops
// before the s, and "inf" or "nan" fail at isfinite. from_chars takes no leading plus sign, hence
// the skip.
bool ParseNumber(const std::string& s, float& out) {
  const char* first = s.data();
  const char* last = first + s.size();
  if (first != last && *first == '+') ++first;
  auto r = std::from_chars(first, last, out);
  return r.ec == std::errc() && r.ptr == last && std::isfinite(out);
}

// Works as ParseNumber does, and a value outside int's range is refused rather than wrapped:
// from_chars reports 2147483648 as an error.
bool ParseInt(const std::string& s, int& out) {
  const char* first = s.data();
  const char* last = first + s.size();
  if (first != last && *first == '+') ++first;
  auto r = std::from_chars(first, last, out);
  return r.ec == std::errc() && r.ptr == last;
}

// Reads one tokenized line into a command. The token list must not be empty, since Parse looks at
// t_[0] at once, and the line's text must outlive the parser, which keeps only a view of it.
class LineParser {
 public:
  LineParser(std::string_view line, std::vector<Token> tokens) : line_(line), t_(std::move(tokens)) {}

  std::optional<ScriptCommandData> Parse(std::string& message) {
    const std::string& cmd = t_[0].text;
    // Set before any helper runs, because Count, Number and Fail all write their message through
    // it.
    message_ = &message;
    if (cmd == "wait") {
      float s;
      // Count has to come first: Number indexes t_ without a check of its own. The || stops at the
      // first failure, so that one's message is what the user sees.
      if (!Count(1, "wait S") || !Number(1, s, "seconds")) return {};
      if (s < 0) return Fail("wait needs seconds >= 0");
      return script::Wait{s};
    }
    if (cmd == "axis") {
      float v;
      if (!Count(2, "axis NAME VALUE") || !Number(2, v, "value")) return {};
      return script::Axis{t_[1].text, v};
    }
    if (cmd == "click") {
      if (!Count(1, "click PATH")) return {};
      return script::Click{t_[1].text};
    }
    if (cmd == "tap") {
      float x, y;
      if (!Count(2, "tap X Y") || !Number(1, x, "X") || !Number(2, y, "Y")) return {};
      return script::Tap{x, y};
    }
    if (cmd == "drag") {
      script::Drag d;
      if (!Count(5, "drag X1 Y1 X2 Y2 S") || !Number(1, d.x1, "X1") || !Number(2, d.y1, "Y1") ||
          !Number(3, d.x2, "X2") || !Number(4, d.y2, "Y2") || !Number(5, d.seconds, "seconds"))
        return {};
      if (d.seconds < 0) return Fail("drag needs seconds >= 0");
      return d;
    }
    if (cmd == "key") {
      if (t_.size() != 2 && t_.size() != 3) return Fail("usage: key NAME [down|up]");
      // Stores the canonical spelling, so a script may write "space" and the host still gets
      // "Space".
      script::Key k{CanonicalKeyName(t_[1].text), script::Key::Action::Press};
      if (k.name.empty()) return Fail("unknown key '" + t_[1].text + "' (use SDL key names: Space, E, Escape, Up)");
      if (t_.size() == 3) {
        if (t_[2].text == "down")
          k.action = script::Key::Action::Down;
        else if (t_[2].text == "up")
          k.action = script::Key::Action::Up;
        else
          return Fail("key takes down or up after the name, not '" + t_[2].text + "'");
      }
      return k;
    }
    if (cmd == "ad") {
      if (!Count(1, "ad watch|close|fail")) return {};
      const std::string& a = t_[1].text;
      if (a == "watch") return script::Ad{script::Ad::Answer::Watch};
      if (a == "close") return script::Ad{script::Ad::Answer::Close};
      if (a == "fail") return script::Ad{script::Ad::Answer::Fail};
      return Fail("ad takes watch, close or fail, not '" + a + "'");
    }
    if (cmd == "network") {
      if (!Count(1, "network on|off")) return {};
      if (t_[1].text == "on") return script::Network{true};
      if (t_[1].text == "off") return script::Network{false};
      return Fail("network takes on or off, not '" + t_[1].text + "'");
    }
    if (cmd == "dump") {
      if (!Count(1, "dump FILE")) return {};
      return script::Dump{t_[1].text};
    }
    if (cmd == "screenshot") {
      if (!Count(1, "screenshot FILE")) return {};
      return script::Screenshot{t_[1].text};
    }
    if (cmd == "warp") {
      script::Warp w;
      if (!Count(4, "warp PATH X Y Z") || !Number(2, w.x, "X") || !Number(3, w.y, "Y") || !Number(4, w.z, "Z"))
        return {};
      w.path = t_[1].text;
      return w;
    }
    if (cmd == "pref") return ParsePref();
    if (cmd == "clock") return ParseClock();
    if (cmd == "expect-log") {
      if (t_.size() < 2) return Fail("usage: expect-log TEXT");
      return script::ExpectLog{Rest(1)};
    }
    return Fail("unknown command '" + cmd + "'");
  }

 private:
  std::optional<ScriptCommandData> ParsePref() {
    constexpr const char* usage = "usage: pref set KEY int|float|string VALUE";
    // Five tokens is the least for every type, so an empty string value has to be written as "".
    if (t_.size() < 5 || t_[1].text != "set") return Fail(usage);
    script::PrefSet p;
    p.key = t_[2].text;
    const std::string& type = t_[3].text;
    // Strings are handled before the exact count below, because an unquoted value with spaces
    // spans several tokens.
    if (type == "string") {
      p.type = script::PrefSet::Type::String;
      p.text = Rest(4);
      return p;
    }
    if (t_.size() != 5) return Fail(usage);
    p.text = t_[4].text;
    if (type == "int") {
      p.type = script::PrefSet::Type::Int;
      if (!ParseInt(p.text, p.intValue)) return Fail("'" + p.text + "' is not a 32-bit integer");
      return p;
    }
    if (type == "float") {
      p.type = script::PrefSet::Type::Float;
      if (!ParseNumber(p.text, p.floatValue)) return Fail("'" + p.text + "' is not a number");
      return p;
    }
    return Fail("pref type must be int, float or string, not '" + type + "'");
  }

  std::optional<ScriptCommandData> ParseClock() {
    constexpr const char* usage = "usage: clock set TIME | clock advance SECONDS";
    if (t_.size() != 3) return Fail(usage);
    if (t_[1].text == "set") {
      auto utc = WallClock::ParseIso8601(t_[2].text);
      if (!utc) return Fail("'" + t_[2].text + "' is not a UTC time such as 2026-12-25T23:59:00Z");
      // Only one of the two values counts: the player reads utc when set is true and seconds when
      // it is false.
      return script::Clock{true, *utc, 0};
    }
    if (t_[1].text == "advance") {
      float s;
      if (!Number(2, s, "seconds")) return {};
      return script::Clock{false, 0, s};
    }
    return Fail(usage);
  }

  // The text from token i to the end of the line; a single quoted token gives its content.
  std::string Rest(std::size_t i) const {
    if (i + 1 == t_.size()) return t_[i].text;
    // Cuts from the original line, so spacing and quotes between several tokens survive:
    // expect-log say  "hi" looks for say  "hi", quotes and both blanks included. A trailing
    // comment is left out, as it never became a token.
    return std::string(line_.substr(t_[i].begin, t_.back().end - t_[i].begin));
  }

  // args leaves out the command word, so "tap X Y" passes 2 and needs three tokens.
  bool Count(std::size_t args, const char* usage) {
    if (t_.size() == args + 1) return true;
    *message_ = std::string("usage: ") + usage;
    return false;
  }

  bool Number(std::size_t i, float& out, const char* what) {
    if (ParseNumber(t_[i].text, out)) return true;
    *message_ = std::string(what) + " '" + t_[i].text + "' is not a number";
    return false;
  }

  // Returning nullopt lets a caller write the message and give up in one return statement.
  std::nullopt_t Fail(std::string m) {
    *message_ = std::move(m);
    return std::nullopt;
  }

  std::string_view line_;
  std::vector<Token> t_;
  std::string* message_ = nullptr;
};

}  // namespace

std::string ScriptError::ToString(std::string_view source) const {
  std::string s(source);
  if (line > 0) {
    s += ':';
    s += std::to_string(line);
  }
  s += ": ";
  s += message;
  return s;
}

std::string CanonicalKeyName(std::string_view name) {
  if (name.empty()) return {};
  const SDL_Keycode key = SDL_GetKeyFromName(std::string(name).c_str());
  // Two checks, since SDL knows many keys that have no KeyCode here; a script naming one of those
  // is refused when parsed instead of doing nothing when played.
  if (key == SDLK_UNKNOWN || KeyCodeOf(key) == KeyCode::None) return {};
  return std::string(KeyName(KeyCodeOf(key)));
}

std::optional<Script> ParseScript(std::string_view text, ScriptError* error, std::string source) {
  Script script;
  script.source = std::move(source);
  int lineNumber = 0;
  std::size_t pos = 0;
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  if (text.starts_with("\xEF\xBB\xBF")) pos = 3;
  // Position size() is still a line, the empty one after a final newline, so the end is marked by
  // size() + 1. With "a\nb" pos goes 0, 2, 4 and the loop stops after two lines.
  while (pos <= text.size()) {
    const std::size_t nl = text.find('\n', pos);
    const std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    // Counted before blank and comment lines are skipped, so that numbers match what an editor
    // shows.
    ++lineNumber;
    std::vector<Token> tokens;
    std::string message;
    std::optional<ScriptCommandData> data;
    // An unterminated quote leaves data empty and so takes the same error path as a bad command.
    if (Tokenize(line, tokens, message)) {
      if (tokens.empty()) continue;
      data = LineParser(line, std::move(tokens)).Parse(message);
    }
    if (!data) {
      if (error) *error = {lineNumber, message};
      return std::nullopt;
    }
    script.commands.push_back({lineNumber, std::move(*data)});
  }
  return script;
}

std::optional<Script> LoadScript(const std::string& path, ScriptError* error) {
  auto fail = [&](std::string message) -> std::optional<Script> {
    if (error) *error = {0, std::move(message)};
    return std::nullopt;
  };
  // Only a regular file of a script's size: a directory reads as nothing and a device as
  // endless bytes.
  std::error_code ec;
  // The error_code overload reports a failure through ec, where the other one would throw.
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return fail("cannot open script");
  if (!std::filesystem::is_regular_file(status)) return fail("not a regular file");
  std::ifstream f(path, std::ios::binary);
  if (!f) return fail("cannot open script");
  // One byte over the limit tells a script of exactly 1048576 bytes, which is accepted, from a
  // longer one, which fills the buffer.
  std::string text(kMaxScriptBytes + 1, '\0');
  f.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets eofbit and failbit, which is the normal case here; only
  // badbit means a read error. gcount then gives the true length.
  if (f.bad()) return fail("cannot read script");
  text.resize(static_cast<std::size_t>(f.gcount()));
  if (text.size() > kMaxScriptBytes)
    return fail("longer than the " + std::to_string(kMaxScriptBytes) + " bytes a script may have");
  return ParseScript(text, error, path);
}

}  // namespace rr
