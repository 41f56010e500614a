/*
 * Records each described value in a map under its dotted path. Begin and End calls maintain a
 * stack of open objects and arrays, and Put joins that stack with the value's own name.
 */
#pragma once
// A test inspector that flattens a description into "path" -> "value" text, with array
// elements named by index ("layers.1.state").
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/inspector.h"

namespace rr {

class FlatInspector : public Inspector {
 public:
  std::map<std::string, std::string> fields;

  void Bool(std::string_view n, bool v) override { Put(n, v ? "true" : "false"); }
  void Int(std::string_view n, std::int64_t v) override { Put(n, std::to_string(v)); }
  void Number(std::string_view n, double v) override {
    // Stream formatting drops trailing zeros, giving 0.5 where std::to_string would give 0.500000.
    std::ostringstream s;
    s << v;
    Put(n, s.str());
  }
  void String(std::string_view n, std::string_view v) override { Put(n, std::string(v)); }
  void Vec2(std::string_view n, const Vector2&) override { Put(n, "vec2"); }
  void Vec3(std::string_view n, const Vector3&) override { Put(n, "vec3"); }
  void Col(std::string_view n, const Color&) override { Put(n, "color"); }
  void Reference(std::string_view n, const Object* t) override { Put(n, t ? t->ObjectName() : "null"); }
  // Name runs before the push, so an object inside an array takes its index from that array.
  void BeginObject(std::string_view n) override { stack_.push_back({Name(n), false, 0}); }
  void EndObject() override { stack_.pop_back(); }
  void BeginArray(std::string_view n) override { stack_.push_back({Name(n), true, 0}); }
  void EndArray() override { stack_.pop_back(); }

 private:
  struct Frame {
    std::string name;
    bool array;
    int next;
  };
  // Inside an array this advances the counter, so it must be called once per element.
  std::string Name(std::string_view n) {
    if (!stack_.empty() && stack_.back().array) return std::to_string(stack_.back().next++);
    return std::string(n);
  }
  // With the array layers and its element 1 open, state is stored as layers.1.state.
  void Put(std::string_view n, std::string v) {
    const std::string leaf = Name(n);
    std::string key;
    for (const Frame& f : stack_) key += f.name + ".";
    fields[key + leaf] = std::move(v);
  }
  std::vector<Frame> stack_;
};

}  // namespace rr
