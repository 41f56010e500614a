/*
 * Holds the parts of one scene object and answers typed queries about them. AddComponent builds a
 * component and gives it to Attach, which stores it and reports it to the world; the GetComponent
 * family then searches that list, following the Transform links to reach children and parents.
 * Queries return raw pointers while the object keeps ownership. The activity flags kept here
 * decide what the child searches and the static lookups may see.
 */
#pragma once
// A named object in a scene: a Transform, components, a tag, a layer and an active flag.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/cached_cast.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace rr {

class GameObject final : public Object {
 public:
  // Creates an active object in the current world's scene, under parent when given.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  // 0..31, see LayerMask

  const std::string& ObjectName() const override { return name; }
  Transform* transform() const { return transform_; }
  World& world() const { return *world_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag == t; }
  bool isPersistent() const { return persistent_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    // The constructor of T runs before Attach has set owner_, so it must not call the owner-based
    // lookups such as Component::GetComponent.
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* c = owned.get();
    Attach(std::move(owned), CallbacksOf<T>(), CallsOf<T>());
    return c;
  }
  template <class T>
  T* GetComponent() const {
    // Searches in the order of adding: with two matches the earlier one is returned.
    for (const auto& c : components_)
      if (auto* t = CachedCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = CachedCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first. Inactive objects are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // The test is repeated at each level of the recursion, so one inactive object hides its whole
    // branch.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    // One child's branch is finished before the next is tried: a match on the first child's own
    // child beats a match on the second child.
    for (Transform* child : transform_->children())
      if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    // A single vector is passed down the recursion, so results keep the visiting order and no
    // partial lists are merged.
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    // A root has no parent Transform, which ends the walk. Activity is not checked here, so
    // components on inactive objects are found too.
    for (const GameObject* g = this; g; g = g->transform_->parent() ? g->transform_->parent()->gameObject() : nullptr)
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Lookups over the current world's live objects, in creation order.
  static GameObject* Find(std::string_view name);  // active objects only
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class World;
  friend class Transform;
  explicit GameObject(World& world, std::string name);
  void Attach(std::unique_ptr<Component> c, std::uint32_t callbacks, const ComponentCalls& calls);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = CachedCast<T>(c.get())) out.push_back(t);
    for (Transform* child : transform_->children()) child->gameObject()->CollectInChildren<T>(out, includeInactive);
  }

  World* world_;
  // Not owning. The Transform lives on the heap, so this pointer stays good when components_ grows
  // and moves its elements.
  Transform* transform_;                                  // components_[0]
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  // While set, the static lookups pass over the object even if it is still in the world's list;
  // the component queries above do not look at it.
  bool destroyPending_ = false;
};

// Defined after GameObject because the bodies need the complete class. They use owner_ unchecked,
// so the component must already be attached.
template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return owner_->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }

}  // namespace rr
