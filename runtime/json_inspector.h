#pragma once
// Writes a component's Describe into a JsonWriter: fields become keys, references become the
// target object's path (null when empty), nested objects and arrays nest.
#include "engine/core/inspector.h"
#include "runtime/json_writer.h"

namespace rr {

class JsonInspector final : public Inspector {
 public:
  explicit JsonInspector(JsonWriter& out) : out_(out) {}

  void Bool(std::string_view name, bool value) override;
  void Int(std::string_view name, std::int64_t value) override;
  void Number(std::string_view name, double value) override;
  void String(std::string_view name, std::string_view value) override;
  void Vec2(std::string_view name, const Vector2& value) override;
  void Vec3(std::string_view name, const Vector3& value) override;
  void Col(std::string_view name, const Color& value) override;
  void Reference(std::string_view name, const Object* target) override;
  void BeginObject(std::string_view name) override;
  void EndObject() override;
  void BeginArray(std::string_view name) override;
  void EndArray() override;

  static void WriteVec3(JsonWriter& out, const Vector3& v);

 private:
  void Name(std::string_view name) { out_.Key(name); }
  JsonWriter& out_;
};

}  // namespace rr
