#pragma once
// A mixer: a tree of groups under "Master", each attenuating what is routed to it, and
// exposed decibel parameters that set a group's volume by name ("SFXVolume").
// −80 dB and below is silence; 0 dB leaves the level as it is; at most +20 dB.
//
// A mixer is shared: create it with AudioMixer::Create. Holding one of its groups keeps the
// mixer alive.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace rr {

class AudioMixer;
class Inspector;

class AudioMixerGroup {
 public:
  const std::string& name() const { return name_; }
  AudioMixer& audioMixer() const { return *mixer_; }
  AudioMixerGroup* parent() const { return parent_; }  // null for Master
  float volumeDb() const { return volumeDb_; }
  // This group's gain times its ancestors', as a linear factor 0..10.
  float EffectiveGain() const;

 private:
  friend class AudioMixer;
  AudioMixerGroup(AudioMixer* mixer, std::string name, AudioMixerGroup* parent)
      : mixer_(mixer), name_(std::move(name)), parent_(parent) {}
  AudioMixer* mixer_;
  std::string name_;
  AudioMixerGroup* parent_;
  float volumeDb_ = 0;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
  struct Token {};

 public:
  static constexpr float kSilenceDb = -80;
  static constexpr float kMaxDb = 20;

  static std::shared_ptr<AudioMixer> Create(std::string name = "AudioMixer");
  AudioMixer(Token, std::string name);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string& name() const { return name_; }
  std::shared_ptr<AudioMixerGroup> master();
  // A child of parent (Master when null or when parent belongs to another mixer). A name
  // already in use returns the existing group (logged).
  std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, const AudioMixerGroup* parent = nullptr);
  std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name);  // null when none

  // Exposes the volume of group as parameter, starting at defaultDb. Refused (logged) when the
  // name is taken or the group belongs to another mixer.
  bool ExposeVolume(std::string parameter, const AudioMixerGroup& group, float defaultDb = 0);
  // False (logged once per name) for a name that is not exposed; values are clamped to
  // −80..+20 dB and NaN is refused.
  bool SetFloat(std::string_view parameter, float db);
  bool GetFloat(std::string_view parameter, float& db) const;
  // Back to the parameter's default.
  bool ClearFloat(std::string_view parameter);
  std::vector<std::string> exposedParameters() const;

  void Describe(Inspector& out) const;

  static float DbToLinear(float db);  // −80 and below: 0
  static float LinearToDb(float gain);  // 0.0001 and below: −80

 private:
  struct Exposed {
    std::string name;
    AudioMixerGroup* group;
    float defaultDb;
  };
  const Exposed* FindExposed(std::string_view parameter) const;
  std::shared_ptr<AudioMixerGroup> Share(AudioMixerGroup* g);
  void WarnOnce(std::string_view key, std::string_view message) const;

  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;  // [0] is Master
  std::vector<Exposed> exposed_;
  mutable std::unordered_set<std::string> warned_;
};

using AudioMixerPtr = std::shared_ptr<AudioMixer>;
using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

}  // namespace rr
