/*
 * Checks how SceneManager swaps scenes: a load request is only queued, and the next World::Tick
 * removes the old scene's objects and runs the registered builder of the new one. Roots marked
 * with DontDestroyOnLoad stay, together with their children. Asynchronous loads report progress
 * over a simulated load time and can be held before activation. The registry is static, so the
 * fixture clears it around each test and registers two small scenes whose Marker components count
 * their Awake calls.
 */
#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"

namespace rr {
namespace {

class Marker : public Behaviour {
 public:
  int awakes = 0;
  void Awake() override { ++awakes; }
};

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::ClearRegistry();
    SceneManager::SetSimulatedLoadSeconds(0.25f);
    SceneManager::Register(0, "Splash", [] { GameObject::Create("splash-root")->AddComponent<Marker>(); });
    SceneManager::Register(1, "MainMenu", [] { GameObject::Create("menu-root")->AddComponent<Marker>(); });
  }
  void TearDown() override { SceneManager::ClearRegistry(); }
  World world;
};

TEST_F(SceneManagerTest, LoadTakesEffectNextFrameAndReplacesSceneObjects) {
  SceneManager::LoadScene(0);
  // No scene is active until a tick has carried out the request.
  EXPECT_FALSE(SceneManager::GetActiveScene().IsValid());
  world.Tick(0.016f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Splash");
  ASSERT_NE(GameObject::Find("splash-root"), nullptr);
  EXPECT_EQ(GameObject::Find("splash-root")->GetComponent<Marker>()->awakes, 1);
  SceneManager::LoadScene("MainMenu");
  world.Tick(0.016f);
  EXPECT_EQ(GameObject::Find("splash-root"), nullptr);
  EXPECT_NE(GameObject::Find("menu-root"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

TEST_F(SceneManagerTest, PersistentRootsSurviveLoadsChildrenAreNotRoots) {
  SceneManager::LoadScene(0);
  world.Tick(0.016f);
  GameObject* service = GameObject::Create("service");
  GameObject* child = GameObject::Create("child", service->transform());
  GameObject* plain = GameObject::Create("plain");
  Ref<GameObject> serviceRef(service), childRef(child), plainRef(plain);
  {
    // The capture is confined to this block, so it sees only the warning for marking an object
    // that is not a root. The child later survives through its parent, not through this call.
    LogCapture log;
    DontDestroyOnLoad(child);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  }
  DontDestroyOnLoad(service);
  SceneManager::LoadScene(1);
  world.Tick(0.016f);
  SceneManager::LoadScene(0);
  world.Tick(0.016f);
  EXPECT_TRUE(serviceRef);
  EXPECT_TRUE(childRef);
  EXPECT_FALSE(plainRef);
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilActivationAllowed) {
  auto op = SceneManager::LoadSceneAsync("MainMenu");
  ASSERT_NE(op, nullptr);
  op->allowSceneActivation = false;
  // Sixty ticks of 0.05 make 3 s, far beyond the 0.25 s load, so only the activation flag holds
  // the operation back.
  for (int i = 0; i < 60; ++i) world.Tick(0.05f);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(GameObject::Find("menu-root"), nullptr);
  op->allowSceneActivation = true;
  world.Tick(0.05f);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_NE(GameObject::Find("menu-root"), nullptr);
}

TEST_F(SceneManagerTest, AsyncProgressClimbsOverTheLoadTime) {
  auto op = SceneManager::LoadSceneAsync(1);
  world.Tick(0.125f);
  // Half of the 0.25 s load has passed, and loading fills the first 0.9 of the range: 0.5 * 0.9 =
  // 0.45.
  EXPECT_NEAR(op->progress(), 0.45f, 1e-4f);
  world.Tick(0.125f);
  EXPECT_TRUE(op->isDone());
}

TEST_F(SceneManagerTest, UnregisteredSceneLogsAnErrorAndChangesNothing) {
  SceneManager::LoadScene(0);
  world.Tick(0.016f);
  LogCapture log;
  SceneManager::LoadScene("Nowhere");
  SceneManager::LoadScene(7);
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  world.Tick(0.016f);
  // One error for each of the three refused requests, by name, by index and asynchronous; the
  // active scene stays as it was.
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Splash");
  EXPECT_NE(GameObject::Find("splash-root"), nullptr);
}

}  // namespace
}  // namespace rr
