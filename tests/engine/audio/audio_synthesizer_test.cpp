/*
 * Checks that recipes become clips with the right length, peak and character, and that unusable
 * values still give a defined clip. Build turns a ClipRecipe into an AudioClip, and three helpers
 * reduce its samples to a peak, a loudness and a count of rising edges, so that the tests compare
 * measurements rather than stored waveforms. The last test covers AudioClip itself.
 */
#include "engine/audio/audio_synthesizer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/debug.h"

namespace rr {
namespace {

float Peak(const AudioClip& c) {
  float p = 0;
  for (float s : c.data()) p = std::max(p, std::fabs(s));
  return p;
}

// Root mean square over [from, to). The range must not be empty, since its length is the divisor.
float Rms(const AudioClip& c, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += c.data()[i] * c.data()[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

// Rising edges through zero, a rough measure of pitch.
int Crossings(const AudioClip& c, std::size_t from, std::size_t to) {
  // Counting starts at from + 1 because each sample is compared with the one before. A plain tone
  // gives about its frequency times the seconds covered.
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i)
    if (c.data()[i - 1] < 0 && c.data()[i] >= 0) ++n;
  return n;
}

TEST(AudioSynthesizerTest, EveryRecipeGivesItsLengthAtItsLevel) {
  LogCapture log;
  const ClipRecipe recipes[] = {
      ClipRecipe::Click("ButtonClick1"),
      ClipRecipe::Thump("FootStep"),
      ClipRecipe::Chime("Reward"),
      ClipRecipe::Sweep("BatSlash", 300, 1200, 0.2f),
      ClipRecipe::Noise("Hit", 0.15f),
      ClipRecipe::Loop("Typing", 12, {}, 1.0f),
  };
  for (const ClipRecipe& r : recipes) {
    SCOPED_TRACE(r.name);
    auto clip = AudioSynthesizer::Build(r);
    EXPECT_EQ(clip->name(), r.name);
    // Loops are rounded to whole pulses, which can move the length by up to half a pulse, hence
    // the tolerance.
    EXPECT_NEAR(clip->length(), r.duration, 0.5f / r.pulseRate) << ToString(r.kind);
    EXPECT_NEAR(Peak(*clip), r.volume, 1e-5f);
    EXPECT_GT(Rms(*clip, 0, clip->samples()), 0.01f);
    // The same recipe always gives the same sound.
    EXPECT_EQ(AudioSynthesizer::Build(r)->data(), clip->data());
  }
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST(AudioSynthesizerTest, PercussiveSoundsDieAwayAndSweepsRise) {
  auto thump = AudioSynthesizer::Build(ClipRecipe::Thump("Thump"));
  const std::size_t n = thump->samples();
  EXPECT_GT(Rms(*thump, 0, n / 8), 10 * Rms(*thump, n - n / 8, n));

  auto sweep = AudioSynthesizer::Build(ClipRecipe::Sweep("Up", 200, 1600, 0.4f));
  const std::size_t m = sweep->samples();
  const int early = Crossings(*sweep, 0, m / 4), late = Crossings(*sweep, 3 * m / 4, m);
  // 200 to 1600 Hz rising by equal ratios gives about 26 edges in the first 0.1 s and 125 in the
  // last. Equal steps in Hz would give about 37 and 142, less than four times as many.
  EXPECT_GT(late, 4 * early) << early << " then " << late;
}

TEST(AudioSynthesizerTest, LoopsAreWholePulsesAndPlayTheirNotesInTurn) {
  const float a = 440, e = 660;
  auto loop = AudioSynthesizer::Build(ClipRecipe::Loop("Spin", 4, {a, e}, 1.1f));
  const std::size_t pulse = AudioClip::kFrequency / 4;
  EXPECT_EQ(loop->samples(), 4 * pulse) << "1.1 s rounds to four pulses";
  EXPECT_EQ(loop->data().front(), 0.0f) << "starts from silence";
  EXPECT_NEAR(loop->data().back(), 0.0f, 1e-3f) << "and ends there, so it repeats without a click";
  // Half a pulse is 1/8 s, so 440 Hz gives about 55 edges and 660 Hz about 82, close to the ratio
  // 1.5.
  const int first = Crossings(*loop, 0, pulse / 2), second = Crossings(*loop, pulse, pulse + pulse / 2);
  EXPECT_NEAR(static_cast<float>(second) / first, e / a, 0.05f);
}

TEST(AudioSynthesizerTest, BadRecipesGiveDefinedClips) {
  LogCapture log;
  ClipRecipe empty = ClipRecipe::Click("Nothing");
  empty.duration = 0;
  auto clip = AudioSynthesizer::Build(empty);
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->empty());
  EXPECT_EQ(clip->length(), 0.0f);
  EXPECT_EQ(log.CountContaining("'Nothing' has no length"), 1u);

  ClipRecipe wild = ClipRecipe::Chime("Wild", std::numeric_limits<float>::infinity());
  wild.volume = 4;
  wild.attack = -1;
  wild.duration = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(AudioSynthesizer::Build(wild)->empty());
  wild.duration = 0.2f;
  auto loud = AudioSynthesizer::Build(wild);
  // The volume of 4 is held to 1.
  EXPECT_NEAR(Peak(*loud), 1.0f, 1e-5f);
  for (float s : loud->data()) ASSERT_TRUE(std::isfinite(s));

  ClipRecipe longOne = ClipRecipe::Noise("Long", 90);
  EXPECT_EQ(AudioSynthesizer::Build(longOne)->length(), 30.0f);
  EXPECT_EQ(log.CountContaining("longer than 30 seconds"), 1u);
}

TEST(AudioSynthesizerTest, KindsByName) {
  EXPECT_EQ(ClipKindFromName("chime"), ClipKind::Chime);
  EXPECT_EQ(ClipKindFromName("Loop"), ClipKind::Loop);
  EXPECT_EQ(ClipKindFromName("drum"), std::nullopt);
}

TEST(AudioClipTest, SamplesAreKeptInRangeAndReadBetween) {
  auto clip = AudioClip::Create("c", {0, 1, 2, std::numeric_limits<float>::quiet_NaN()});
  EXPECT_EQ(clip->data(), (std::vector<float>{0, 1, 1, 0}));
  // Half a sample in lies midway between 0 and 1; times outside the clip read as silence.
  EXPECT_FLOAT_EQ(clip->SampleAt(0.5 / AudioClip::kFrequency), 0.5f);
  EXPECT_EQ(clip->SampleAt(-1), 0.0f);
  EXPECT_EQ(clip->SampleAt(1), 0.0f);
}

}  // namespace
}  // namespace rr
