#pragma once
// Scenes by build index and name. A scene is a builder function that creates its objects;
// loading one replaces every object that is not persistent. Loads take effect at the start of
// the next frame; a background load climbs to 0.9 and holds there until its activation is
// allowed.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class World;

struct Scene {
  int buildIndex = -1;
  std::string name;
  bool IsValid() const { return buildIndex >= 0; }
};

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneLoader;
  float progress_ = 0;
  bool done_ = false;
};

using SceneBuilder = std::function<void()>;

class SceneManager {
 public:
  // The build list. Registering an index again replaces it.
  static void Register(int buildIndex, std::string name, SceneBuilder builder);
  static void ClearRegistry();
  static int sceneCountInBuildSettings();

  // An unregistered name or index logs an error and changes nothing.
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static Scene GetActiveScene();

  // Called after a scene's objects are built and awake.
  static void AddSceneLoadedListener(std::function<void(const Scene&)> listener);
  // How long a background load takes to reach 0.9, in unscaled seconds (default 0.25).
  static void SetSimulatedLoadSeconds(float seconds);
};

// The per-world side: the active scene and loads under way.
class SceneLoader {
 public:
  explicit SceneLoader(World& world) : world_(world) {}
  void Request(int buildIndex, std::shared_ptr<AsyncOperation> op);
  // Step 1 of the frame: advance background loads, activate what may activate.
  void Update(float unscaledDeltaTime);
  // Builds a scene now (used at start-up and by Update).
  void Activate(int buildIndex);
  const Scene& active() const { return active_; }
  bool HasPending() const { return !pending_.empty(); }

 private:
  struct Pending {
    int buildIndex;
    std::shared_ptr<AsyncOperation> op;  // null for a plain LoadScene
  };
  World& world_;
  Scene active_;
  std::vector<Pending> pending_;
};

}  // namespace rr
