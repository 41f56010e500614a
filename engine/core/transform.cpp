/*
 * Stores each pose relative to the parent and works out world values by walking up parent_ on each
 * read, with nothing cached. World setters convert into the parent's space and then go through the
 * local setters, which drop non-finite input and count the change. SetParent rewires both ends of
 * the link and then tells the world, so that the active state follows the new parent.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace rr {
namespace {
// A scale of zero has no inverse, so that axis gets 0 instead of infinity: (2, 0, 4) gives (0.5,
// 0, 0.25). Inverse transforms then collapse that axis to 0 and stay finite.
Vector3 SafeInverse(const Vector3& s) {
  auto inv = [](float v) { return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v; };
  return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

void Transform::MarkChanged() {
  ++changeCount_;
  ++changeCountAll_;
}

void Transform::SetLocalPosition(const Vector3& p) {
  if (!IsFinite(p)) {
    Debug::LogWarning("Transform: ignored a position that is not a finite number.", this);
    return;
  }
  localPosition_ = p;
  MarkChanged();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  if (!(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z))) {
    Debug::LogWarning("Transform: ignored a rotation that is not a finite number.", this);
    return;
  }
  // Normalising on each write keeps rounding from building up over repeated Rotate calls; a
  // quaternion too short to divide by becomes identity.
  float len = glm::length(q);
  localRotation_ = len > 1e-6f ? q / len : Quat::identity;
  MarkChanged();
}

void Transform::SetLocalScale(const Vector3& s) {
  if (!IsFinite(s)) return;
  localScale_ = s;
  MarkChanged();
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// Inverts each factor of localToWorldMatrix and reverses their order, so a zero scale goes through
// SafeInverse and no general matrix inverse is needed.
glm::mat4 Transform::worldToLocalMatrix() const {
  glm::mat4 inv = glm::scale(glm::mat4(1.0f), SafeInverse(localScale_)) * glm::mat4_cast(Inverse(localRotation_)) *
                  glm::translate(glm::mat4(1.0f), -localPosition_);
  return parent_ ? inv * parent_->worldToLocalMatrix() : inv;
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

// A product per axis that ignores rotation, so it is only approximate when a rotated child sits
// under an unevenly scaled parent.
Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetPosition(const Vector3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
  SetLocalRotation(parent_ ? Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::SetForward(const Vector3& direction) {
  if (Normalized(direction) == Vec3::zero) return;
  SetRotation(LookRotation(direction, Vec3::up));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  Vector3 local = localRotation_ * (localScale_ * p) + localPosition_;
  return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  // The recursion undoes the root first and this transform last, the reverse of TransformPoint,
  // which climbs from here to the root.
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  return SafeInverse(localScale_) * (Inverse(localRotation_) * (inParent - localPosition_));
}

Vector3 Transform::TransformVector(const Vector3& v) const {
  Vector3 local = localRotation_ * (localScale_ * v);
  return parent_ ? parent_->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
  return SafeInverse(localScale_) * (Inverse(localRotation_) * inParent);
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
  // Self turns the delta but does not scale it: under a parent scaled by 2, a delta of length 1
  // still moves one world unit.
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
  Quaternion r = Euler(eulers);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  Vector3 d = worldPosition - position();
  if (Normalized(d) == Vec3::zero) return;
  SetRotation(LookRotation(d, worldUp));
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // IsChildOf is true for the transform itself, so self-parenting is refused too; either would
  // make a loop that walks up parent_ never leave.
  if (newParent && newParent->IsChildOf(this)) {
    Debug::LogError("Transform: cannot parent an object under its own descendant.", this);
    return;
  }
  // Read while the old parent is still linked; after the relink these would give the pose under
  // the new one.
  Vector3 p = position();
  Quaternion r = rotation();
  Vector3 s = lossyScale();
  const std::uint64_t countBefore = changeCount();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    // Written straight to the fields, so the whole move counts as one change, in MarkChanged
    // below.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = parent_ ? Inverse(parent_->rotation()) * r : r;
    localScale_ = parent_ ? s * SafeInverse(parent_->lossyScale()) : s;
  }
  // The new ancestors may have counted fewer changes than the old: this transform's own count
  // makes up the difference, so its count (and every descendant's) still grows.
  const std::uint64_t ancestors = parent_ ? parent_->changeCount() : 0;
  // Own count 2 under ancestors at 8 reads 10. Under new ancestors at 3 the own count becomes 7,
  // and MarkChanged brings the total to 11. Under ancestors at 20 the sum has already grown and
  // the own count stays.
  if (countBefore >= ancestors + changeCount_) changeCount_ = countBefore - ancestors;
  MarkChanged();
  if (GameObject* g = gameObject()) g->world().OnParentChanged(g);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Debug::LogError("Transform child out of bounds", this);
    return nullptr;
  }
  return children_[static_cast<std::size_t>(index)];
}

// Takes one path segment per pass and follows the first child with that name, without going back
// to try a namesake. An empty path gives null, and "a/" finds the same child as "a".
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->gameObject()->name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return t == this ? nullptr : const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

// The index is clamped to the list and a root is left alone. With children A B C D, moving A to 2
// gives B C A D, and moving D to 1 gives A D B C.
void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& v = parent_->children_;
  const auto at = std::find(v.begin(), v.end(), this);
  const auto to = v.begin() + std::clamp(index, 0, static_cast<int>(v.size()) - 1);
  if (at == to) return;
  // Moves in place: no reallocation, and the others keep their order.
  if (at < to)
    std::rotate(at, at + 1, to + 1);
  else
    std::rotate(to, at, at + 1);
  // Order affects neither pose nor active state, so no transform change is counted.
  if (GameObject* g = gameObject()) g->world().MarkHierarchyChanged();
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::Describe(Inspector& in) const {
  in.Field("localPosition", localPosition_);
  in.Field("localRotation", localRotation_);
  in.Field("localScale", localScale_);
}

}  // namespace rr
