#pragma once
// The checkpoint's sounds and services: its SoundManager with the four interface clips made by
// the synthesiser from data, the music loop and the effects service on the shared mixer, and
// the ad service when the scene was started directly instead of through the splash.
#include "engine/audio/audio_clip.h"
#include "scenes/common/layout_json.h"

namespace rr::checkpoint {

class SoundManager;

SoundManager* BuildCheckpointServices(const layout::Json& root);
// A clip from a sound recipe of the layout ("kind", "frequency", "endFrequency", "duration").
AudioClipPtr SynthesizedClip(const layout::Json& recipe, const char* name);

}  // namespace rr::checkpoint
