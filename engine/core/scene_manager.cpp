/*
 * Keeps the list of buildable scenes and carries out load requests. SceneManager checks a request
 * against the registry and queues it with the current world's SceneLoader; nothing is loaded until
 * Update reaches it. Update handles the front request only, so loads finish in the order they were
 * asked for. Activate then swaps the old scene's objects for the new ones and tells the listeners.
 * Registry and listeners are shared across worlds, while the queue and active scene belong to a
 * loader.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/world.h"

namespace rr {
namespace {

struct Registered {
  int buildIndex;
  std::string name;
  SceneBuilder builder;
};

struct Registry {
  std::vector<Registered> scenes;
  std::vector<std::function<void(const Scene&)>> loadedListeners;
  float loadSeconds = 0.25f;
};

Registry& Reg() {
  static Registry r;
  return r;
}

// The pointer leads into the scenes vector, so registering or clearing scenes can invalidate it.
const Registered* ByIndex(int index) {
  for (const auto& s : Reg().scenes)
    if (s.buildIndex == index) return &s;
  return nullptr;
}

const Registered* ByName(std::string_view name) {
  for (const auto& s : Reg().scenes)
    if (s.name == name) return &s;
  return nullptr;
}

void LogMissing(std::string_view what) {
  Debug::LogError("Scene '" + std::string(what) + "' couldn't be loaded because it is not in the build list.");
}

}  // namespace

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
  auto& scenes = Reg().scenes;
  // Build indices stay unique: registering one again replaces the earlier scene. Names are not
  // checked, and ByName returns the first match.
  std::erase_if(scenes, [&](const Registered& r) { return r.buildIndex == buildIndex; });
  scenes.push_back({buildIndex, std::move(name), std::move(builder)});
}

void SceneManager::ClearRegistry() {
  Reg().scenes.clear();
  Reg().loadedListeners.clear();
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Reg().scenes.size()); }

void SceneManager::LoadScene(std::string_view name) {
  // The name is resolved now, but only the index is queued; Activate looks the scene up again. The
  // null operation means there is no progress to wait for.
  if (const Registered* s = ByName(name))
    World::Current().scenes().Request(s->buildIndex, nullptr);
  else
    LogMissing(name);
}

void SceneManager::LoadScene(int buildIndex) {
  if (ByIndex(buildIndex))
    World::Current().scenes().Request(buildIndex, nullptr);
  else
    LogMissing(std::to_string(buildIndex));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  const Registered* s = ByName(name);
  if (!s) {
    LogMissing(name);
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  World::Current().scenes().Request(s->buildIndex, op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  if (!ByIndex(buildIndex)) {
    LogMissing(std::to_string(buildIndex));
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  World::Current().scenes().Request(buildIndex, op);
  return op;
}

Scene SceneManager::GetActiveScene() { return World::Current().scenes().active(); }

void SceneManager::AddSceneLoadedListener(std::function<void(const Scene&)> listener) {
  Reg().loadedListeners.push_back(std::move(listener));
}

void SceneManager::SetSimulatedLoadSeconds(float seconds) { Reg().loadSeconds = std::max(0.0f, seconds); }

void SceneLoader::Request(int buildIndex, std::shared_ptr<AsyncOperation> op) {
  pending_.push_back({buildIndex, std::move(op)});
}

void SceneLoader::Update(float unscaledDeltaTime) {
  if (pending_.empty()) return;
  Pending& front = pending_.front();
  if (front.op) {
    AsyncOperation& op = *front.op;
    const float seconds = Reg().loadSeconds;
    // Progress climbs to 0.9 over loadSeconds and is held there. With 0.25 seconds and frames of
    // 0.05, each frame adds 0.18, so it takes about five.
    op.progress_ = seconds <= 0 ? 0.9f : std::min(0.9f, op.progress_ + 0.9f * unscaledDeltaTime / seconds);
    // Until the caller allows activation the request stays at the front, and those behind it wait
    // too.
    if (op.progress_ < 0.9f || !op.allowSceneActivation) return;
  }
  // Taken off the queue before activation, because the builder or a listener may request another
  // load and make pending_ reallocate.
  Pending p = std::move(front);
  pending_.erase(pending_.begin());
  Activate(p.buildIndex);
  if (p.op) {
    // Set after Activate, so the builder and the listeners still see the operation as unfinished.
    p.op->progress_ = 1.0f;
    p.op->done_ = true;
  }
}

void SceneLoader::Activate(int buildIndex) {
  const Registered* s = ByIndex(buildIndex);
  if (!s) {
    LogMissing(std::to_string(buildIndex));
    return;
  }
  SceneBuilder builder = s->builder;  // the builder may re-register scenes
  Scene scene{s->buildIndex, s->name};
  world_.DestroySceneObjects();
  // Set before the builder runs, so GetActiveScene already names the new scene inside it.
  active_ = scene;
  {
    // The inner block ends the build scope before the listeners are called.
    World::BuildScope scope(world_);
    if (builder) builder();
  }
  // Iterates over a copy, so a listener may add another one; the newcomer is first called at the
  // next load.
  auto listeners = Reg().loadedListeners;
  for (auto& l : listeners) l(scene);
}

}  // namespace rr
