#pragma once
// The world's audio: advances every playing source with unscaled time at the end of each
// frame, records every play for tests and dumps, and when an output is attached renders the
// frame's mix (stereo float, 44.1 kHz) and hands it over. Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/core/object.h"
#include "engine/core/world_system.h"

namespace rr {

class AudioListener;
class AudioSource;
class World;

struct AudioPlayRecord {
  std::string clip;            // clip name
  std::string source;          // the source's object name
  Ref<AudioSource> sourceRef;  // empty once the source is gone
  std::string group;           // mixer group name, empty when routed straight out
  float volume = 0;            // source volume × one-shot scale, as asked for
  float effectiveVolume = 0;   // after mute, mixer groups and listener volume
  double time = 0;             // unscaled seconds of the world when it started
  bool oneShot = false;
  bool loop = false;
};

class AudioSystem : public WorldSystem {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr std::size_t kRecordLimit = 4096;  // oldest records fall out first

  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  void OnEndFrame() override;

  // Not owned; null (the default) plays headless: time still runs, nothing is mixed.
  void SetOutput(AudioOutput* output) { output_ = output; }
  AudioOutput* output() const { return output_; }

  // Renders the next frames of the mix into out (frames × 2 interleaved floats) and moves
  // every source on by that much. The end of each frame calls it when an output is attached;
  // it is public for tools and tests, and calling it besides that moves sources on twice.
  void Render(float* out, std::size_t frames);

  const std::vector<AudioPlayRecord>& plays() const { return plays_; }
  std::size_t playCount() const { return playCount_; }  // every play ever recorded
  void ClearPlays() { plays_.clear(); }

  float listenerVolume = 1;
  bool paused = false;

  // Used by sources and listeners.
  void Register(AudioSource* source);
  void Unregister(AudioSource* source);
  void Register(AudioListener* listener);
  void Unregister(AudioListener* listener);
  void Record(AudioPlayRecord record);
  World& world() const { return world_; }
  double now() const;
  AudioListener* activeListener() const;
  std::size_t sourceCount() const;

 private:
  void Compact();

  World& world_;
  AudioOutput* output_ = nullptr;
  std::vector<AudioSource*> sources_;  // null where one left during a pass
  std::vector<AudioListener*> listeners_;
  std::vector<AudioPlayRecord> plays_;
  std::vector<float> buffer_;
  std::size_t playCount_ = 0;
  double pendingFrames_ = 0;  // fractions of a sample frame carried between frames
  bool needsCompaction_ = false;
  bool warnedListeners_ = false;
};

}  // namespace rr
