#pragma once
// The render data a world shows: every camera, light, mesh renderer, character rig, outline,
// line, sprite and particle system that is enabled on an active object. Each registers itself
// in OnEnable and leaves in OnDisable, so the renderer walks these lists instead of searching
// the scene every frame. Each list is in scene order (the object's creation order, then the
// component's on that object), the order a search of the world's objects would find them.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/core/world_system.h"

namespace rr {

class Camera;
class CharacterRig;
class Light;
class LineRenderer;
class MeshRenderer;
class Outline;
class ParticleSystem;
class SpriteRenderer;
class World;

class RenderRegistry final : public WorldSystem {
 public:
  explicit RenderRegistry(World&) {}
  // The registry of the component's world.
  static RenderRegistry& Of(const Component& c);
  // For OnDisable: null when the world never made one (nothing was registered).
  static RenderRegistry* Find(const Component& c);

  template <class T>
  void Add(T* c) {
    std::vector<T*>& list = ListOf<T>();
    list.insert(std::upper_bound(list.begin(), list.end(), c, InSceneOrder), c);
  }
  template <class T>
  void Remove(T* c) {
    std::erase(ListOf<T>(), c);
  }

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
  const std::vector<CharacterRig*>& rigs() const { return rigs_; }
  const std::vector<Outline*>& outlines() const { return outlines_; }
  const std::vector<LineRenderer*>& lines() const { return lines_; }
  const std::vector<SpriteRenderer*>& sprites() const { return sprites_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }

  // The first camera on an object tagged "MainCamera"; null when there is none.
  Camera* mainCamera() const;

 private:
  static bool InSceneOrder(const Component* a, const Component* b) {
    return std::pair(a->transform()->creationOrder(), a->creationOrder()) <
           std::pair(b->transform()->creationOrder(), b->creationOrder());
  }
  template <class T>
  std::vector<T*>& ListOf() {
    if constexpr (std::is_same_v<T, Camera>) return cameras_;
    else if constexpr (std::is_same_v<T, Light>) return lights_;
    else if constexpr (std::is_same_v<T, MeshRenderer>) return meshRenderers_;
    else if constexpr (std::is_same_v<T, CharacterRig>) return rigs_;
    else if constexpr (std::is_same_v<T, Outline>) return outlines_;
    else if constexpr (std::is_same_v<T, LineRenderer>) return lines_;
    else if constexpr (std::is_same_v<T, SpriteRenderer>) return sprites_;
    else {
      static_assert(std::is_same_v<T, ParticleSystem>, "not render data");
      return particleSystems_;
    }
  }

  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<CharacterRig*> rigs_;
  std::vector<Outline*> outlines_;
  std::vector<LineRenderer*> lines_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<ParticleSystem*> particleSystems_;
};

// OnEnable and OnDisable of a render component.
template <class T>
void RegisterRenderData(T* c) {
  RenderRegistry::Of(*c).Add(c);
}
template <class T>
void UnregisterRenderData(T* c) {
  if (RenderRegistry* r = RenderRegistry::Find(*c)) r->Remove(c);
}

}  // namespace rr
