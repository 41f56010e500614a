/*
 * Checks how sources start, pause, end and stop clips, what the audio system records for each
 * play, and the stereo samples it mixes. Each test builds objects in a fresh world and drives them
 * by ticking it; a tick advances the playing clips and hands one block of mixed samples to the
 * output set with SetOutput. Results are read back from the source, from the plays() history or
 * from the captured block. The time scale and the listener's pause and volume are set through
 * static calls, so a test that changes one puts it back before it ends.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "tests/engine/animation/flat_inspector.h"

namespace rr {
namespace {

// An eighth of a second is exact in binary, so sums of frames carry no rounding error and a 0.5 s
// clip ends exactly on the fourth frame.
constexpr float kFrame = 0.125f;

// A clip holding one level throughout makes mixed levels easy to read.
AudioClipPtr Flat(const char* name, float seconds, float level = 0.5f) {
  return AudioClip::Create(name, std::vector<float>(static_cast<std::size_t>(seconds * AudioClip::kFrequency), level));
}

// Keeps every sample it is handed.
class CaptureOutput : public AudioOutput {
 public:
  // Samples are interleaved left, right, so a block holds frames * 2 floats. assign replaces the
  // previous block, so after several ticks the accessors read the last one, and frame 0 is the
  // first frame of that tick.
  void Submit(const float* data, std::size_t frames, int) override { samples.assign(data, data + frames * 2); }
  float Left(std::size_t frame) const { return samples[2 * frame]; }
  float Right(std::size_t frame) const { return samples[2 * frame + 1]; }
  std::vector<float> samples;
};

class AudioSourceTest : public ::testing::Test {
 protected:
  // Turns playOnAwake off so that entries in plays() come from the calls a test makes itself.
  AudioSource* MakeSource(const char* name = "speaker") {
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    s->playOnAwake = false;
    return s;
  }
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) world.Tick(dt);
  }
  AudioSystem& audio() { return world.System<AudioSystem>(); }

  // Declared before world so that it is destroyed after it and still captures while the world is
  // torn down.
  LogCapture log;
  World world;
};

TEST_F(AudioSourceTest, IsPlayingFollowsTimeAndPitch) {
  AudioSource* s = MakeSource();
  s->clip = Flat("tone", 0.5f);
  s->Play();
  EXPECT_TRUE(s->isPlaying()) << "at once, before any frame";
  Frames(3);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.375f);
  Frames(1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);

  // At pitch 2 a frame of 0.125 s moves the clip on by 0.25 s, so the 0.5 s clip lasts two frames.
  s->pitch = 2;
  s->Play();
  Frames(1);
  EXPECT_FLOAT_EQ(s->time(), 0.25f);
  Frames(1);
  EXPECT_FALSE(s->isPlaying());

  // Sound runs on unscaled time: a paused game still hears its clips end.
  s->pitch = 1;
  Time::SetTimeScale(0);
  s->Play();
  Frames(4);
  EXPECT_FALSE(s->isPlaying());
  Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheClip) {
  AudioSource* s = MakeSource("sfx");
  AudioClipPtr swing = Flat("BatSlash", 0.5f), hit = Flat("Hit", 0.25f), music = Flat("Theme", 2);
  s->clip = music;
  s->Play();
  s->PlayOneShot(swing);
  s->PlayOneShot(hit, 0.5f);
  Frames(2);  // the hit has ended, the swing has not
  s->Play();  // restarting the clip does not cut the swing
  s->PlayOneShot(swing);
  Frames(2);  // the first swing ends; the second goes on
  EXPECT_TRUE(s->isPlaying());
  s->Stop();  // everything
  EXPECT_FALSE(s->isPlaying());

  const auto& plays = audio().plays();
  // One entry per call, in call order: Theme, BatSlash, Hit, Theme again, BatSlash again. Stop and
  // the ends of clips add none.
  ASSERT_EQ(plays.size(), 5u);
  EXPECT_EQ(plays[0].clip, "Theme");
  EXPECT_FALSE(plays[0].oneShot);
  EXPECT_EQ(plays[1].clip, "BatSlash");
  EXPECT_TRUE(plays[1].oneShot);
  EXPECT_EQ(plays[2].clip, "Hit");
  EXPECT_FLOAT_EQ(plays[2].volume, 0.5f);
  EXPECT_EQ(plays[2].source, "sfx");
  EXPECT_EQ(plays[2].sourceRef.get(), s);
  EXPECT_DOUBLE_EQ(plays[2].time, 0.0);
  EXPECT_DOUBLE_EQ(plays[4].time, 0.25);
}

TEST_F(AudioSourceTest, OneShotsSoundTogetherInTheMix) {
  CaptureOutput out;
  audio().SetOutput(&out);
  AudioSource* s = MakeSource();
  AudioClipPtr a = Flat("a", 1, 0.25f);
  s->PlayOneShot(a);
  s->PlayOneShot(a, 0.5f);
  Frames(1);
  ASSERT_EQ(out.samples.size(), static_cast<std::size_t>(kFrame * AudioSystem::kSampleRate) * 2);
  EXPECT_FLOAT_EQ(out.Left(100), 0.25f + 0.125f);
  EXPECT_FLOAT_EQ(out.Right(100), 0.25f + 0.125f);
}

TEST_F(AudioSourceTest, LoopingSourceKeepsPlayingUntilLoopIsCleared) {
  CaptureOutput out;
  audio().SetOutput(&out);
  AudioSource* s = MakeSource();
  s->clip = Flat("hum", 0.25f);
  s->loop = true;
  s->Play();
  Frames(7);  // 3.5 passes
  EXPECT_TRUE(s->isPlaying());
  // Seven frames are 0.875 s; three passes of 0.25 s take 0.75 s and leave 0.125 s.
  EXPECT_NEAR(s->time(), 0.125f, 1e-4f);
  EXPECT_NEAR(out.Left(out.samples.size() / 2 - 1), 0.5f, 1e-6f) << "still sounding at the end of the frame";
  s->loop = false;  // lets the current pass end
  // Half a pass, 0.125 s, is left, so it ends within the first of these frames, and the second
  // shows that it does not start again.
  Frames(2);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio().plays().size(), 1u) << "a loop is one play";
  // The record keeps the loop flag as it was at Play; the source's own flag is false by now.
  EXPECT_TRUE(audio().plays()[0].loop);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndStopForgetsIt) {
  AudioSource* s = MakeSource();
  s->clip = Flat("line", 1);
  s->Play();
  Frames(2);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  Frames(4);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.25f);
  AudioListener::SetPause(true);  // the global pause holds every source
  Frames(2);
  AudioListener::SetPause(false);
  EXPECT_FLOAT_EQ(s->time(), 0.25f);
  s->SetTime(0.75f);
  Frames(1);
  EXPECT_FLOAT_EQ(s->time(), 0.875f);
}

TEST_F(AudioSourceTest, DisabledSourcesRefuseToPlayAndDisablingStops) {
  AudioSource* s = MakeSource();
  s->clip = Flat("tone", 1);
  s->Play();
  s->SetEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  s->Play();
  s->PlayOneShot(s->clip);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(log.CountContaining("cannot play a disabled"), 1u);

  // Coming back with playOnAwake plays the clip again.
  s->playOnAwake = true;
  s->SetEnabled(true);
  EXPECT_TRUE(s->isPlaying());
  // The first Play and this restart; the refused calls left no record.
  EXPECT_EQ(audio().plays().size(), 2u);

  s->PlayOneShot(nullptr);
  s->PlayOneShot(nullptr);
  EXPECT_EQ(log.CountContaining("PlayOneShot was given no clip"), 1u);
  s->clip = nullptr;
  s->Play();  // no clip: nothing, quietly
  EXPECT_EQ(audio().plays().size(), 2u);
}

TEST_F(AudioSourceTest, EmptyClipPlaysForNoTime) {
  AudioSource* s = MakeSource();
  s->clip = AudioClip::Create("empty", {});
  s->Play();
  s->PlayOneShot(s->clip);
  // Both calls are recorded, but with no samples there is nothing to be playing, even before a
  // frame has passed.
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio().plays().size(), 2u);
  Frames(1);
}

TEST_F(AudioSourceTest, DestroyedSourceFallsSilentAndItsRecordsStay) {
  CaptureOutput out;
  audio().SetOutput(&out);
  AudioSource* s = MakeSource("TempAudio_Cash");
  s->PlayOneShot(Flat("Cash", 2));
  Frames(1);
  Destroy(s->gameObject());
  Frames(1);  // destroys come before the frame's mix
  EXPECT_EQ(out.Left(10), 0.0f);
  ASSERT_EQ(audio().plays().size(), 1u);
  EXPECT_EQ(audio().plays()[0].source, "TempAudio_Cash");
  // The record keeps the name as its own text, while its reference to the source reads as empty
  // once the source is gone.
  EXPECT_FALSE(audio().plays()[0].sourceRef);
  EXPECT_EQ(audio().sourceCount(), 0u);
}

// The effective volume is a product: source volume clamped to 1, times group gain, times listener
// volume, or 0 when muted. Here it is 0.8, then 0.8 * 0.5 = 0.4, then 0.4 * 0.5 = 0.2.
TEST_F(AudioSourceTest, EffectiveVolumeFollowsVolumeMuteMixerAndListener) {
  auto mixer = AudioMixer::Create("Main");
  auto sfx = mixer->AddGroup("SFX");
  mixer->ExposeVolume("SFXVolume", *sfx);
  AudioSource* s = MakeSource();
  s->outputAudioMixerGroup = sfx;
  s->volume = 0.8f;
  EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.8f);
  mixer->SetFloat("SFXVolume", AudioMixer::LinearToDb(0.5f));
  EXPECT_NEAR(s->EffectiveVolume(), 0.4f, 1e-5f);
  AudioListener::SetVolume(0.5f);
  EXPECT_NEAR(s->EffectiveVolume(), 0.2f, 1e-5f);
  AudioListener::SetVolume(1);
  s->volume = 3;  // clamped when played
  EXPECT_NEAR(s->EffectiveVolume(), 0.5f, 1e-5f);
  s->mute = true;
  EXPECT_EQ(s->EffectiveVolume(), 0.0f);
  s->mute = false;
  // -80 dB counts as full silence: as a plain ratio it would be 0.0001, and the exact comparison
  // with 0 would fail.
  mixer->SetFloat("SFXVolume", -80);
  s->PlayOneShot(Flat("Hit", 0.1f));
  EXPECT_EQ(audio().plays().back().effectiveVolume, 0.0f);
  EXPECT_EQ(audio().plays().back().group, "SFX");
  // volume leaves the group out, so it stays 1 while effectiveVolume is 0.
  EXPECT_FLOAT_EQ(audio().plays().back().volume, 1.0f);
}

TEST_F(AudioSourceTest, MixAppliesGroupDecibelsToWhatIsHeard) {
  CaptureOutput out;
  audio().SetOutput(&out);
  auto mixer = AudioMixer::Create("Main");
  auto sfx = mixer->AddGroup("SFX");
  auto music = mixer->AddGroup("Music");
  mixer->ExposeVolume("SFXVolume", *sfx);
  mixer->ExposeVolume("MusicVolume", *music);
  AudioSource* effects = MakeSource("effects");
  AudioSource* theme = MakeSource("theme");
  effects->outputAudioMixerGroup = sfx;
  theme->outputAudioMixerGroup = music;
  effects->PlayOneShot(Flat("Click", 1, 0.25f));
  theme->clip = Flat("Theme", 1, 0.25f);
  theme->Play();
  Frames(1);
  EXPECT_FLOAT_EQ(out.Left(0), 0.5f);
  mixer->SetFloat("MusicVolume", -80);
  Frames(1);
  EXPECT_FLOAT_EQ(out.Left(0), 0.25f) << "the music is silent, the effects are not";
  mixer->SetFloat("SFXVolume", AudioMixer::LinearToDb(0.5f));
  Frames(1);
  EXPECT_NEAR(out.Left(0), 0.125f, 1e-5f);
  EXPECT_TRUE(theme->isPlaying()) << "a silenced group keeps time";
}

TEST_F(AudioSourceTest, PositionedSoundFallsOffWithDistanceAndPansToItsSide) {
  CaptureOutput out;
  audio().SetOutput(&out);
  GameObject::Create("Main Camera")->AddComponent<AudioListener>();
  AudioSource* s = MakeSource("right");
  s->transform()->SetPosition({4, 0, 0});
  s->spatialBlend = 1;
  s->minDistance = 1;
  s->PlayOneShot(Flat("Siren", 1, 1));
  Frames(1);
  EXPECT_NEAR(out.Right(0), 0.25f, 1e-5f) << "1 / 4 of the level at 4 m";
  EXPECT_NEAR(out.Left(0), 0.0f, 1e-5f) << "fully to the right";
  s->spatialBlend = 0.5f;
  Frames(1);
  // Blending acts on level and pan separately: the level is halfway between 1 and 0.25, which is
  // 0.625, and the left gain halfway between 1 and 0, so left gets 0.625 * 0.5 = 0.3125. Mixing
  // the two finished signals would give 0.5 on the left.
  EXPECT_NEAR(out.Right(0), 0.625f, 1e-5f);
  EXPECT_NEAR(out.Left(0), 0.3125f, 1e-5f);
  s->spatialBlend = 0;
  Frames(1);
  EXPECT_FLOAT_EQ(out.Left(0), 1.0f);
  EXPECT_FLOAT_EQ(out.Right(0), 1.0f);
}

TEST_F(AudioSourceTest, OutputReceivesTheFramesTimeWithoutDrift) {
  NullAudioOutput sink;
  audio().SetOutput(&sink);
  AudioSource* s = MakeSource();
  s->clip = Flat("tone", 0.5f, 0.75f);
  s->Play();
  // When kSampleRate / 90 is not whole, dropping the fraction on each tick could lose almost 90
  // frames over this second. A tolerance of 1 holds only if the remainder is carried to the next
  // tick.
  for (int i = 0; i < 90; ++i) world.Tick(1.0f / 90);
  EXPECT_NEAR(static_cast<double>(sink.framesSubmitted), AudioSystem::kSampleRate, 1.0);
  EXPECT_EQ(sink.sampleRate, AudioSystem::kSampleRate);
  EXPECT_FLOAT_EQ(sink.peak, 0.75f);
}

TEST_F(AudioSourceTest, SourceAndMixerDescribeTheirStateUnderTheirOwnNames) {
  auto mixer = AudioMixer::Create("Main");
  auto music = mixer->AddGroup("Music");
  mixer->ExposeVolume("MusicVolume", *music);
  mixer->SetFloat("MusicVolume", -80);
  AudioSource* s = MakeSource("typing");
  s->clip = Flat("Typing", 1);
  s->loop = true;
  s->volume = 0.5f;
  s->outputAudioMixerGroup = music;
  s->Play();
  Frames(1);

  FlatInspector src;
  s->Describe(src);
  EXPECT_EQ(src.fields["clip"], "Typing");
  EXPECT_EQ(src.fields["isPlaying"], "true");
  EXPECT_EQ(src.fields["loop"], "true");
  EXPECT_EQ(src.fields["volume"], "0.5");
  EXPECT_EQ(src.fields["time"], "0.125");
  EXPECT_EQ(src.fields["outputAudioMixerGroup"], "Music");
  for (const char* f : {"pitch", "spatialBlend", "minDistance", "maxDistance", "mute", "playOnAwake", "isPaused", "enabled"})
    EXPECT_EQ(src.fields.count(f), 1u) << f;

  FlatInspector mix;
  mixer->Describe(mix);
  EXPECT_EQ(mix.fields["parameters.MusicVolume"], "-80");
  EXPECT_EQ(mix.fields["groups.1.name"], "Music");
  EXPECT_EQ(mix.fields["groups.1.parent"], "Master");
}

}  // namespace
}  // namespace rr
