/*
 * Turns objects into slash-joined paths by climbing transform parents, and paths back into objects
 * by picking a root and letting its transform search below it.
 */
#include "runtime/object_path.h"

#include <vector>

#include "engine/core/world.h"

namespace rr {

std::string ObjectPath(const GameObject& object) {
  std::vector<const std::string*> names;
  for (const Transform* t = object.transform(); t; t = t->parent()) names.push_back(&t->gameObject()->name);
  std::string path;
  // Names were gathered from the object upwards, so they are read backwards: PickBtn, HUD gives
  // HUD/PickBtn.
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += **it;
  }
  return path;
}

std::string ObjectPath(const Object& object) {
  if (auto* g = dynamic_cast<const GameObject*>(&object)) return ObjectPath(*g);
  if (auto* c = dynamic_cast<const Component*>(&object))
    if (c->gameObject()) return ObjectPath(*c->gameObject());
  return {};
}

GameObject* FindObjectByPath(const World& world, std::string_view path) {
  if (path.empty()) return nullptr;
  const auto slash = path.find('/');
  if (slash == std::string_view::npos) {
    for (const auto& g : world.objects())
      if (g->name == path) return g.get();
    return nullptr;
  }
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest = path.substr(slash + 1);
  for (GameObject* root : world.RootObjects()) {
    // Roots may share a name, so a failed search below one moves on to the next.
    if (root->name != rootName) continue;
    // A trailing slash, as in HUD/, gives the root itself.
    if (rest.empty()) return root;
    if (Transform* t = root->transform()->Find(rest)) return t->gameObject();
  }
  return nullptr;
}

}  // namespace rr
