/*
 * Checks the mixer's volume arithmetic, its exposed parameters and the lifetime of its groups.
 * Volumes are written in decibels through a parameter name, and a group's EffectiveGain turns them
 * into a linear factor multiplied with those of its parents.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/debug.h"

namespace rr {
namespace {

// Gain is 10 to the power dB / 20, so -20 gives 0.1. The ends are cut off: -80 and below are
// silence, and 40 is treated as 20, which gives 10.
TEST(AudioMixerTest, DecibelsToGain) {
  struct Case {
    float db, gain;
  } cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {20, 10}, {-80, 0}, {-200, 0}, {40, 10}};
  for (const Case& c : cases) EXPECT_NEAR(AudioMixer::DbToLinear(c.db), c.gain, 1e-4f) << c.db << " dB";
  EXPECT_EQ(AudioMixer::LinearToDb(0), -80.0f);
  // 0.0001 is exactly the -80 dB floor, the same result as for 0.
  EXPECT_EQ(AudioMixer::LinearToDb(0.0001f), -80.0f);
  EXPECT_NEAR(AudioMixer::LinearToDb(0.5f), -6.0206f, 1e-3f);
  EXPECT_EQ(AudioMixer::LinearToDb(1), 0.0f);
}

TEST(AudioMixerTest, ExposedParametersSetGetClampAndClear) {
  LogCapture log;
  auto mixer = AudioMixer::Create("Main");
  auto sfx = mixer->AddGroup("SFX");
  auto music = mixer->AddGroup("Music");
  ASSERT_TRUE(mixer->ExposeVolume("SFXVolume", *sfx));
  ASSERT_TRUE(mixer->ExposeVolume("MusicVolume", *music, -10));
  float db = 1;
  ASSERT_TRUE(mixer->GetFloat("MusicVolume", db));
  EXPECT_EQ(db, -10.0f);

  EXPECT_TRUE(mixer->SetFloat("SFXVolume", -80));
  EXPECT_TRUE(mixer->GetFloat("SFXVolume", db));
  EXPECT_EQ(db, -80.0f);
  EXPECT_EQ(sfx->EffectiveGain(), 0.0f);
  // The -10 given to ExposeVolume already applies: 10 to the power -0.5 is 0.316228.
  EXPECT_NEAR(music->EffectiveGain(), 0.316228f, 1e-5f) << "groups are independent";

  // Values outside -80 to 20 are accepted and clamped, while NaN is refused and leaves the last
  // value in place.
  EXPECT_TRUE(mixer->SetFloat("SFXVolume", -500));
  mixer->GetFloat("SFXVolume", db);
  EXPECT_EQ(db, -80.0f);
  EXPECT_TRUE(mixer->SetFloat("SFXVolume", 99));
  mixer->GetFloat("SFXVolume", db);
  EXPECT_EQ(db, 20.0f);
  EXPECT_FALSE(mixer->SetFloat("SFXVolume", std::numeric_limits<float>::quiet_NaN()));
  mixer->GetFloat("SFXVolume", db);
  EXPECT_EQ(db, 20.0f);
  // Clearing succeeds even though nothing has been set yet. After a write it brings back the
  // starting value of -10.
  EXPECT_TRUE(mixer->ClearFloat("MusicVolume"));
  mixer->SetFloat("MusicVolume", 0);
  EXPECT_TRUE(mixer->ClearFloat("MusicVolume"));
  mixer->GetFloat("MusicVolume", db);
  EXPECT_EQ(db, -10.0f);

  // Unknown names: false, the out value untouched, one line per name.
  db = 7;
  EXPECT_FALSE(mixer->GetFloat("Volume", db));
  EXPECT_EQ(db, 7.0f);
  EXPECT_FALSE(mixer->SetFloat("sfxvolume", 0));
  EXPECT_FALSE(mixer->SetFloat("sfxvolume", 0));
  EXPECT_EQ(log.CountContaining("'sfxvolume'"), 1u);
  EXPECT_FALSE(mixer->ExposeVolume("SFXVolume", *music)) << "name taken";
  auto other = AudioMixer::Create("Other");
  EXPECT_FALSE(other->ExposeVolume("X", *sfx)) << "a group of another mixer";
}

TEST(AudioMixerTest, GainsMultiplyDownTheGroupTree) {
  auto mixer = AudioMixer::Create();
  auto sfx = mixer->AddGroup("SFX");
  // UI has no volume of its own here, so its gain is the product of its parents': 0.5 × 0.5 =
  // 0.25.
  auto ui = mixer->AddGroup("UI", sfx.get());
  mixer->ExposeVolume("MasterVolume", *mixer->master());
  mixer->ExposeVolume("SFXVolume", *sfx);
  mixer->SetFloat("MasterVolume", AudioMixer::LinearToDb(0.5f));
  mixer->SetFloat("SFXVolume", AudioMixer::LinearToDb(0.5f));
  EXPECT_EQ(ui->parent(), sfx.get());
  EXPECT_NEAR(ui->EffectiveGain(), 0.25f, 1e-5f);
  EXPECT_EQ(mixer->FindGroup("UI"), ui);
  EXPECT_EQ(mixer->FindGroup("Nope"), nullptr);
  EXPECT_EQ(mixer->master()->parent(), nullptr);
}

TEST(AudioMixerTest, AGroupKeepsItsMixerAlive) {
  // Outlives the block below, where the only named pointer to the mixer goes out of scope. The
  // group must keep the mixer alive for audioMixer() and the gain to stay readable.
  AudioMixerGroupPtr sfx;
  {
    auto mixer = AudioMixer::Create("Scene");
    sfx = mixer->AddGroup("SFX");
    mixer->ExposeVolume("SFXVolume", *sfx);
    mixer->SetFloat("SFXVolume", -20);
  }
  EXPECT_EQ(sfx->audioMixer().name(), "Scene");
  EXPECT_NEAR(sfx->EffectiveGain(), 0.1f, 1e-5f);
}

}  // namespace
}  // namespace rr
