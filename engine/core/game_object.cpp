/*
 * Ties an object to its world: creation and activation are passed on to the World, while ownership
 * of the components stays here. The static lookups scan the current world's list from the start
 * and hand back raw pointers, so a lookup costs time in proportion to the number of objects.
 */
#include "engine/core/game_object.h"

#include "engine/core/world.h"

namespace rr {

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return World::Current().CreateObject(std::move(name), parent);
}

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {
  // Stored directly rather than through Attach, so no OnComponentAttached is sent for it. It has
  // to go in first, because teardown from the back must reach it last.
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->owner_ = this;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Components go in reverse order of creation; the Transform last.
  while (!components_.empty()) components_.pop_back();
}

void GameObject::SetActive(bool value) { world_->SetObjectActive(this, value); }

void GameObject::Attach(std::unique_ptr<Component> c, std::uint32_t callbacks, const ComponentCalls& calls) {
  Component* raw = c.get();
  raw->owner_ = this;
  raw->callbacks_ = callbacks;
  components_.push_back(std::move(c));
  // Comes last, so the world is told of a component that already has its owner, its callbacks and
  // its place in the list.
  world_->OnComponentAttached(raw, calls);
}

GameObject* GameObject::Find(std::string_view n) {
  // When several objects share the name, the first in the list wins.
  for (const auto& g : World::Current().objects())
    if (g->activeInHierarchy_ && !g->destroyPending_ && g->name == n) return g.get();
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  for (const auto& g : World::Current().objects())
    if (g->activeInHierarchy_ && !g->destroyPending_ && g->tag == t) return g.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  for (const auto& g : World::Current().objects())
    if (g->activeInHierarchy_ && !g->destroyPending_ && g->tag == t) out.push_back(g.get());
  return out;
}

}  // namespace rr
