#pragma once
// Position, rotation and scale in a parent-child hierarchy. Left-handed, y up, +z forward.
// Every GameObject has exactly one, created with it.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"

namespace rr {

enum class Space { World, Self };

class Transform final : public Component {
 public:
  Transform() = default;

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Euler(e)); }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Euler(e)); }

  Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
  Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
  Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
  // Turns so +z faces the direction (no change for a zero direction).
  void SetForward(const Vector3& direction);

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Inverse(rotation()) * d; }
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  void Translate(const Vector3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3(0, 1, 0));
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3(0, 1, 0)) { LookAt(target.position(), worldUp); }

  Transform* parent() const { return parent_; }
  Transform* root() const;
  // Keeps the world pose when worldPositionStays, otherwise keeps the local values.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A descendant by "name" or "a/b/c" path; null when missing.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // True from the start and after every change to this transform or an ancestor; only code
  // clears it.
  bool hasChanged() const { return changeCount() != clearedAt_; }
  void ClearHasChanged() { clearedAt_ = changeCount(); }
  // Grows with every change to this transform or an ancestor, with a count over all transforms
  // beside it, so systems that mirror poses (physics) can skip unchanged ones cheaply. A change
  // counts on the transform it is made to only; the count read here adds the ancestors' up, so
  // moving a parent costs nothing per descendant.
  std::uint64_t changeCount() const {
    std::uint64_t n = 0;
    for (const Transform* t = this; t; t = t->parent_) n += t->changeCount_;
    return n;
  }
  static std::uint64_t changeCountAll() { return changeCountAll_; }

  void Describe(Inspector& in) const override;

 private:
  friend class GameObject;
  friend class World;
  void MarkChanged();
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1.0f};
  // What pose reads and change counts walk up the hierarchy through, side by side.
  Transform* parent_ = nullptr;
  std::uint64_t changeCount_ = 0;  // this transform's own changes
  std::vector<Transform*> children_;
  std::uint64_t clearedAt_ = ~0ull;  // changeCount() when hasChanged was last cleared
  static inline std::uint64_t changeCountAll_ = 0;
};

}  // namespace rr
