#include "runtime/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace rr {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Bytes a well-formed UTF-8 sequence starting with lead still needs, and the range its first
// continuation byte must fall in (which rules out overlong forms, surrogates and code points
// past U+10FFFF); -1 for a byte that starts no sequence.
int Continuations(unsigned char lead, unsigned char& low, unsigned char& high) {
  low = 0x80;
  high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead == 0xE0) return low = 0xA0, 2;
  if (lead == 0xED) return high = 0x9F, 2;
  if (lead >= 0xE1 && lead <= 0xEF) return 2;
  if (lead == 0xF0) return low = 0x90, 3;
  if (lead >= 0xF1 && lead <= 0xF3) return 3;
  if (lead == 0xF4) return high = 0x8F, 3;
  return -1;
}

}  // namespace

// Bytes that are not UTF-8 become U+FFFD, one for each longest start of a sequence that cannot
// be finished (as Unicode recommends), so a dump always parses.
void JsonWriter::AppendEscaped(std::string& out, std::string_view s) {
  out += '"';
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      unsigned char low, high;
      const int need = Continuations(c, low, high);
      std::size_t j = i + 1;
      int got = 0;
      for (; need > 0 && got < need && j < s.size(); ++got, ++j) {
        const unsigned char d = static_cast<unsigned char>(s[j]);
        if (got == 0 ? (d < low || d > high) : (d < 0x80 || d > 0xBF)) break;
      }
      if (need > 0 && got == need)
        out.append(s.substr(i, j - i));
      else
        out += kReplacement;
      i = j;
      continue;
    }
    ++i;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

void JsonWriter::NewLine() {
  out_ += '\n';
  out_.append(stack_.size() * 2, ' ');
}

void JsonWriter::BeforeValue() {
  if (pendingKey_) {
    pendingKey_ = false;
    return;
  }
  if (stack_.empty()) {
    wroteRoot_ = true;
    return;
  }
  // A value in an array (in an object, Key has done this already).
  if (stack_.back().count++ > 0) out_ += ',';
  NewLine();
}

void JsonWriter::Key(std::string_view name) {
  if (stack_.empty() || !stack_.back().isObject) return;
  if (stack_.back().count++ > 0) out_ += ',';
  NewLine();
  AppendEscaped(out_, name);
  out_ += ": ";
  pendingKey_ = true;
}

void JsonWriter::BeginObject() {
  BeforeValue();
  out_ += '{';
  stack_.push_back({true, 0});
}

void JsonWriter::BeginArray() {
  BeforeValue();
  out_ += '[';
  stack_.push_back({false, 0});
}

void JsonWriter::Close(char bracket) {
  if (stack_.empty()) return;
  const bool empty = stack_.back().count == 0;
  stack_.pop_back();
  if (!empty) NewLine();
  out_ += bracket;
}

void JsonWriter::EndObject() { Close('}'); }
void JsonWriter::EndArray() { Close(']'); }

void JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
}

void JsonWriter::Bool(bool v) {
  BeforeValue();
  out_ += v ? "true" : "false";
}

void JsonWriter::Int(std::int64_t v) {
  BeforeValue();
  out_ += std::to_string(v);
}

void JsonWriter::Number(double v) {
  if (!std::isfinite(v)) return Null();
  // Most engine state is float widened to double on the way here: print it as the float it
  // was (0.3, not 0.30000001192092896).
  if (static_cast<double>(static_cast<float>(v)) == v) return Number(static_cast<float>(v));
  BeforeValue();
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, r.ptr);
}

void JsonWriter::Number(float v) {
  if (!std::isfinite(v)) return Null();
  BeforeValue();
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, r.ptr);
}

void JsonWriter::String(std::string_view v) {
  BeforeValue();
  AppendEscaped(out_, v);
}

}  // namespace rr
