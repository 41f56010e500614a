#pragma once
// A small streaming JSON writer for dumps: objects, arrays and scalars, pretty-printed with
// two-space indents so dumps diff well. Floats are written in their shortest exact form, so
// the same state always gives the same text; non-finite numbers become null. Strings come out
// as UTF-8 whatever bytes they held: what is not UTF-8 becomes U+FFFD, so a dump always parses.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class JsonWriter {
 public:
  // Inside an object every value needs a Key first; inside an array none does.
  void Key(std::string_view name);
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Null();
  void Bool(bool v);
  void Int(std::int64_t v);
  void Number(double v);
  void Number(float v);
  void String(std::string_view v);

  const std::string& str() const { return out_; }
  // True once every object and array opened has been closed.
  bool Complete() const { return stack_.empty() && wroteRoot_; }

  static void AppendEscaped(std::string& out, std::string_view s);

 private:
  struct Level {
    bool isObject;
    int count;
  };
  void BeforeValue();
  void NewLine();
  void Close(char bracket);
  std::string out_;
  std::vector<Level> stack_;
  bool pendingKey_ = false;
  bool wroteRoot_ = false;
};

}  // namespace rr
