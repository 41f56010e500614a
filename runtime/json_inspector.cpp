/*
 * Streams each described field into a JsonWriter as a key followed by its value, keeping no copy.
 * Name writes the key and must come right before the value. Nested objects and arrays stay open
 * until the caller makes the matching End call.
 */
#include "runtime/json_inspector.h"

#include "runtime/object_path.h"

namespace rr {

// Writes no key, so it also serves where a bare [x, y, z] is wanted; Vec3 adds the key.
void JsonInspector::WriteVec3(JsonWriter& out, const Vector3& v) {
  out.BeginArray();
  out.Number(v.x);
  out.Number(v.y);
  out.Number(v.z);
  out.EndArray();
}

void JsonInspector::Bool(std::string_view n, bool v) { Name(n); out_.Bool(v); }
void JsonInspector::Int(std::string_view n, std::int64_t v) { Name(n); out_.Int(v); }
void JsonInspector::Number(std::string_view n, double v) { Name(n); out_.Number(v); }
void JsonInspector::String(std::string_view n, std::string_view v) { Name(n); out_.String(v); }

void JsonInspector::Vec2(std::string_view n, const Vector2& v) {
  Name(n);
  out_.BeginArray();
  out_.Number(v.x);
  out_.Number(v.y);
  out_.EndArray();
}

void JsonInspector::Vec3(std::string_view n, const Vector3& v) {
  Name(n);
  WriteVec3(out_, v);
}

void JsonInspector::Col(std::string_view n, const Color& c) {
  Name(n);
  out_.BeginArray();
  out_.Number(c.r);
  out_.Number(c.g);
  out_.Number(c.b);
  out_.Number(c.a);
  out_.EndArray();
}

void JsonInspector::Reference(std::string_view n, const Object* target) {
  Name(n);
  if (!target) return out_.Null();
  // An object without a path is written by its own name, so it can still be told apart from a null
  // reference.
  std::string path = ObjectPath(*target);
  if (path.empty()) path = target->ObjectName();
  out_.String(path);
}

void JsonInspector::BeginObject(std::string_view n) { Name(n); out_.BeginObject(); }
void JsonInspector::EndObject() { out_.EndObject(); }
void JsonInspector::BeginArray(std::string_view n) { Name(n); out_.BeginArray(); }
void JsonInspector::EndArray() { out_.EndArray(); }

}  // namespace rr
