/*
 * Follows a one-shot sound from its creation as a temporary child of the camera to its removal
 * when the clip ends, and checks that a null clip leaves no such object.
 */
#include "game/checkpoint/sound_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "tests/game/checkpoint/checkpoint_fixture.h"

namespace rr::checkpoint::test {
namespace {

using SoundManagerTest = CheckpointTest;

TEST_F(SoundManagerTest, AClipPlaysOnceFlatAtTheCameraAndItsObjectGoesWhenItEnds) {
  BuildHub();
  sound->PlaySoundAtSpecificPos(sound->SirenSound);
  Transform* temp = camera->transform()->Find("TempAudio_Siren");
  ASSERT_NE(temp, nullptr);
  auto* source = temp->gameObject()->GetComponent<AudioSource>();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->spatialBlend, 0);
  EXPECT_EQ(source->volume, 1);
  EXPECT_FALSE(source->loop);
  EXPECT_EQ(temp->localPosition(), Vec3::zero);
  // The two runs bracket the clip's end: the object must still be there after 0.4 s and be gone
  // after 0.55 s.
  Run(0.4f);
  EXPECT_EQ(CountObjects("TempAudio_Siren"), 1);
  Run(0.15f);
  EXPECT_EQ(CountObjects("TempAudio_Siren"), 0);

  sound->PlaySoundAtSpecificPos(nullptr);
  EXPECT_EQ(CountObjects("TempAudio_"), 0);
}

}  // namespace
}  // namespace rr::checkpoint::test
