#pragma once
// Components describe their public state to an Inspector (the runner's JSON dump, the
// developer overlay) as named fields. Field names are the names the game's code uses.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"

namespace rr {

class Inspector {
 public:
  virtual ~Inspector() = default;

  virtual void Bool(std::string_view name, bool value) = 0;
  virtual void Int(std::string_view name, std::int64_t value) = 0;
  virtual void Number(std::string_view name, double value) = 0;
  virtual void String(std::string_view name, std::string_view value) = 0;
  virtual void Vec2(std::string_view name, const Vector2& value) = 0;
  virtual void Vec3(std::string_view name, const Vector3& value) = 0;
  virtual void Col(std::string_view name, const Color& value) = 0;
  // A reference to another object: written as that object's path, or null when empty.
  virtual void Reference(std::string_view name, const Object* target) = 0;
  // Nested objects and arrays; inside an array, names are ignored.
  virtual void BeginObject(std::string_view name) = 0;
  virtual void EndObject() = 0;
  virtual void BeginArray(std::string_view name) = 0;
  virtual void EndArray() = 0;

  // Convenience overloads so a Describe reads as a list of fields.
  void Field(std::string_view n, bool v) { Bool(n, v); }
  template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
  void Field(std::string_view n, T v) { Int(n, static_cast<std::int64_t>(v)); }
  template <class T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
  void Field(std::string_view n, T v) { Int(n, static_cast<std::int64_t>(v)); }
  void Field(std::string_view n, float v) { Number(n, v); }
  void Field(std::string_view n, double v) { Number(n, v); }
  void Field(std::string_view n, const char* v) { String(n, v ? v : ""); }
  void Field(std::string_view n, std::string_view v) { String(n, v); }
  void Field(std::string_view n, const std::string& v) { String(n, v); }
  void Field(std::string_view n, const Vector2& v) { Vec2(n, v); }
  void Field(std::string_view n, const Vector3& v) { Vec3(n, v); }
  void Field(std::string_view n, const Quaternion& q) { Vec3(n, EulerAngles(q)); }
  void Field(std::string_view n, const Color& v) { Col(n, v); }
  void Field(std::string_view n, const Object* v) { Reference(n, v); }
  template <class T>
  void Field(std::string_view n, const Ref<T>& r) {
    T* t = r.get();
    if constexpr (std::is_base_of_v<Object, T>)
      Reference(n, t);
    else
      Reference(n, dynamic_cast<const Object*>(t));
  }
  // An enumeration by its name.
  void Enum(std::string_view n, std::string_view valueName) { String(n, valueName); }
};

}  // namespace rr
