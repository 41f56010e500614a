/*
 * Checks the sound effect service that other code reaches through a static Instance. The first
 * service to wake keeps that place across scene loads, and later copies are removed with their
 * objects. It plays clips through one audio source routed to the effects group, and the tests read
 * the audio system's list of plays to see what was heard. A missing group or clip must not stop
 * the game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "game/foundation/game_sfx_manager.h"
#include "game/foundation/synthesized_sfx.h"

namespace rr {
namespace {

// The name is what the tests compare, and the short run of non-zero samples makes the clip
// non-empty.
AudioClipPtr Clip(const char* name) { return AudioClip::Create(name, std::vector<float>(441, 0.5f)); }

class GameSfxManagerTest : public ::testing::Test {
 protected:
  // The registry is static and the registered scene builders capture this fixture, so they must
  // not outlive it.
  void TearDown() override { SceneManager::ClearRegistry(); }

  // The service as a scene sets it up; Awake runs when the scope closes.
  GameSfxManager* MakeService(const char* name, bool withGroup = true) {
    World::BuildScope scope(world);
    auto* sfx = GameObject::Create(name)->AddComponent<GameSfxManager>();
    // The group has to be set inside the scope, because Awake checks it and warns when it is
    // missing.
    if (withGroup) sfx->sfxMixerGroup = group;
    sfx->ButtonClick = {Clip("Click1"), Clip("Click2")};
    sfx->Hit = Clip("Hit");
    return sfx;
  }
  // Lists the clip names in the order in which they were played.
  std::vector<std::string> PlayedClips() const {
    std::vector<std::string> out;
    for (const auto& p : audio.plays()) out.push_back(p.clip);
    return out;
  }

  LogCapture log;
  World world;
  // The reference needs a constructed world, so world has to stay declared above it.
  AudioSystem& audio = world.System<AudioSystem>();
  AudioMixerPtr mixer = AudioMixer::Create();
  AudioMixerGroupPtr group = mixer->AddGroup("SFX");
};

TEST_F(GameSfxManagerTest, FirstServiceWinsAcrossSceneLoads) {
  SceneManager::Register(0, "Splash", [this] { MakeService("SfxFromSplash"); });
  SceneManager::Register(1, "MainMenu", [this] { MakeService("SfxFromMenu"); });
  SceneManager::LoadScene(0);
  world.Tick(0.02f);
  // This pointer is compared after the second load to show that the same object survived it.
  GameSfxManager* first = GameSfxManager::Instance.get();
  ASSERT_NE(first, nullptr);
  SceneManager::LoadScene(1);
  world.Tick(0.02f);
  world.Tick(0.02f);
  EXPECT_EQ(FindObjectsOfType<GameSfxManager>().size(), 1u);
  EXPECT_EQ(GameSfxManager::Instance.get(), first);
  EXPECT_EQ(GameObject::Find("SfxFromMenu"), nullptr) << "the copy's whole object is gone";
  // The surviving service has not gained a second audio source from the load.
  EXPECT_EQ(first->gameObject()->GetComponents<AudioSource>().size(), 1u);
}

TEST_F(GameSfxManagerTest, OneSilentSourceRoutedToTheEffectsGroup) {
  GameSfxManager* sfx = MakeService("Sfx");
  AudioSource* source = sfx->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_FALSE(source->playOnAwake);
  EXPECT_EQ(source->outputAudioMixerGroup, group);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(GameSfxManagerTest, MissingGroupWarnsOnceAndEffectsStillPlay) {
  GameSfxManager* sfx = MakeService("Sfx", false);
  ASSERT_EQ(log.CountContaining("SFX Mixer Group is not assigned!"), 1u);
  // The log entry names the game object, which tells a maintainer which service lacks its group.
  EXPECT_EQ(log.Entries()[0].context, "Sfx");
  sfx->Play(sfx->Hit);
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"Hit"});
}

TEST_F(GameSfxManagerTest, PlayRandomFallsBackToButtonClicks) {
  GameSfxManager* sfx = MakeService("Sfx");
  struct Case {
    const char* name;
    std::vector<AudioClipPtr> list;
    std::vector<AudioClipPtr> clicks;
    std::vector<std::string> mayPlay;  // empty: nothing plays
  };
  // The fallback depends on the list being empty. A list that holds a null clip is not empty, so
  // it plays nothing and does not turn to the clicks. The entries copy ButtonClick here, before
  // the loop starts to replace it.
  const Case cases[] = {
      {"own list", {Clip("Swing")}, sfx->ButtonClick, {"Swing"}},
      {"empty list", {}, sfx->ButtonClick, {"Click1", "Click2"}},
      {"empty list and no clicks", {}, {}, {}},
      {"missing clip in the list", {nullptr}, sfx->ButtonClick, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sfx->ButtonClick = c.clicks;
    audio.ClearPlays();
    sfx->PlayRandom(c.list);
    const std::vector<std::string> played = PlayedClips();
    if (c.mayPlay.empty()) {
      EXPECT_TRUE(played.empty());
    } else {
      // Which click is drawn is random, so the test accepts either but insists on a single play.
      ASSERT_EQ(played.size(), 1u);
      EXPECT_NE(std::find(c.mayPlay.begin(), c.mayPlay.end(), played[0]), c.mayPlay.end()) << played[0];
    }
  }
  // With one click left the random choice is fixed, and both calls without a list must play it.
  sfx->ButtonClick = {Clip("Click1")};
  audio.ClearPlays();
  sfx->PlayRandomSound();
  sfx->PlayRandom();
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"Click1", "Click1"}));
  // Neither the null clip nor the lack of clicks is reported as a warning.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(GameSfxManagerTest, EffectsInOneFrameOverlap) {
  GameSfxManager* sfx = MakeService("Sfx");
  SynthesizedSfx::AssignTo(*sfx);
  // Both effects start before any tick. They are one-shots on the same source, so the second does
  // not cut off the first, and the null clip adds no play.
  sfx->Play(sfx->BatSlash);
  sfx->Play(sfx->Hit);
  sfx->Play(nullptr);
  ASSERT_EQ(audio.plays().size(), 2u);
  EXPECT_TRUE(audio.plays()[0].oneShot && audio.plays()[1].oneShot);
  world.Tick(0.02f);
  EXPECT_TRUE(sfx->GetComponent<AudioSource>()->isPlaying());
  // The call at(2) throws if fewer than three clicks were assigned, so this also checks the size
  // of that list.
  for (const AudioClipPtr& c : {sfx->BatSlash, sfx->Hit, sfx->HitCry, sfx->FootStep, sfx->ButtonClick.at(2)}) {
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->empty()) << c->name();
    EXPECT_LT(c->length(), 0.5f) << c->name();
  }
}

}  // namespace
}  // namespace rr
