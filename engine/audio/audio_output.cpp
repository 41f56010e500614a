/*
 * Totals the frames and tracks the largest absolute sample across calls, while sampleRate holds
 * the latest rate.
 */
#include "engine/audio/audio_output.h"

#include <algorithm>
#include <cmath>

namespace rr {

void NullAudioOutput::Submit(const float* interleavedStereo, std::size_t frames, int rate) {
  framesSubmitted += frames;
  sampleRate = rate;
  for (std::size_t i = 0; i < frames * 2; ++i) peak = std::max(peak, std::fabs(interleavedStereo[i]));
}

}  // namespace rr
