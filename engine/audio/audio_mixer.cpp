/*
 * Keeps groups in a flat list linked by parent pointers, and parameter names that point at those
 * groups. The level lives only in the group's volumeDb_, so two parameters exposing one group
 * change the same value. ExposeVolume, SetFloat and ClearFloat write it, and EffectiveGain reads
 * it up the parent chain as a linear factor.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/inspector.h"

namespace rr {

float AudioMixerGroup::EffectiveGain() const {
  float gain = 1;
  // Linear gains multiply: a group at −20 dB under a parent at −20 dB gives 0.1 × 0.1 = 0.01. A
  // silent ancestor makes the whole product 0.
  for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= AudioMixer::DbToLinear(g->volumeDb_);
  return gain;
}

// Share calls shared_from_this, which needs a shared_ptr to own the mixer already. make_shared
// needs a public constructor, and the private Token type marks it as internal.
std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) { return std::make_shared<AudioMixer>(Token{}, std::move(name)); }

AudioMixer::AudioMixer(Token, std::string name) : name_(std::move(name)) {
  // Uses new because make_unique cannot reach the private constructor. Master must stay first, as
  // other methods take groups_.front() for it. Holding groups by unique_ptr keeps their addresses
  // fixed when the vector grows.
  groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(this, "Master", nullptr)));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::Share(AudioMixerGroup* g) {
  // Shares ownership of the whole mixer, so a source holding a group keeps the mixer alive.
  return g ? std::shared_ptr<AudioMixerGroup>(shared_from_this(), g) : nullptr;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::master() { return Share(groups_.front().get()); }

// For a name in use, the existing group keeps its old parent and the parent argument is ignored.
std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, const AudioMixerGroup* parent) {
  for (auto& g : groups_)
    if (g->name_ == name) {
      Debug::LogWarning("AudioMixer '" + name_ + "': group '" + name + "' already exists.");
      return Share(g.get());
    }
  AudioMixerGroup* under = groups_.front().get();
  if (parent && parent->mixer_ == this) under = const_cast<AudioMixerGroup*>(parent);
  groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(this, std::move(name), under)));
  return Share(groups_.back().get());
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) {
  for (auto& g : groups_)
    if (g->name_ == name) return Share(g.get());
  return nullptr;
}

const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view parameter) const {
  for (const Exposed& e : exposed_)
    if (e.name == parameter) return &e;
  return nullptr;
}

bool AudioMixer::ExposeVolume(std::string parameter, const AudioMixerGroup& group, float defaultDb) {
  if (parameter.empty() || FindExposed(parameter) || group.mixer_ != this) {
    Debug::LogError("AudioMixer '" + name_ + "': cannot expose '" + parameter +
                    "' (empty, taken, or a group of another mixer).");
    return false;
  }
  const float db = std::clamp(std::isfinite(defaultDb) ? defaultDb : 0.0f, kSilenceDb, kMaxDb);
  auto* g = const_cast<AudioMixerGroup*>(&group);
  exposed_.push_back({std::move(parameter), g, db});
  // Takes effect at once, replacing whatever level the group had.
  g->volumeDb_ = db;
  return true;
}

void AudioMixer::WarnOnce(std::string_view key, std::string_view message) const {
  if (warned_.emplace(key).second) Debug::LogWarning(message);
}

bool AudioMixer::SetFloat(std::string_view parameter, float db) {
  const Exposed* e = FindExposed(parameter);
  if (!e) {
    WarnOnce(parameter, "AudioMixer '" + name_ + "': no exposed parameter '" + std::string(parameter) + "'.");
    return false;
  }
  if (std::isnan(db)) {
    // The prefix gives this complaint its own key, apart from the one for an unknown name.
    WarnOnce(std::string("nan:").append(parameter),
             "AudioMixer '" + name_ + "': '" + std::string(parameter) + "' refused a value that is not a number.");
    return false;
  }
  // Infinity is not refused: it clamps to +20 or −80 dB.
  e->group->volumeDb_ = std::clamp(db, kSilenceDb, kMaxDb);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& db) const {
  const Exposed* e = FindExposed(parameter);
  // db is left untouched when the name is unknown, and nothing is logged.
  if (!e) return false;
  db = e->group->volumeDb_;
  return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
  const Exposed* e = FindExposed(parameter);
  if (!e) return false;
  e->group->volumeDb_ = e->defaultDb;
  return true;
}

std::vector<std::string> AudioMixer::exposedParameters() const {
  std::vector<std::string> names;
  for (const Exposed& e : exposed_) names.push_back(e.name);
  return names;
}

void AudioMixer::Describe(Inspector& out) const {
  out.Field("name", name_);
  out.BeginObject("parameters");
  for (const Exposed& e : exposed_) out.Field(e.name, e.group->volumeDb_);
  out.EndObject();
  out.BeginArray("groups");
  for (const auto& g : groups_) {
    out.BeginObject("");
    out.Field("name", g->name_);
    out.Field("parent", g->parent_ ? g->parent_->name_ : std::string());
    out.Field("volumeDb", g->volumeDb_);
    out.EndObject();
  }
  out.EndArray();
}

float AudioMixer::DbToLinear(float db) {
  // The negated test sends NaN to silence as well. Above that, −20 dB gives 0.1 and +20 dB gives
  // 10.
  if (!(db > kSilenceDb)) return 0;
  return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}

float AudioMixer::LinearToDb(float gain) {
  // 0.0001 is exactly −80 dB, so this floor meets kSilenceDb, and log10 is not given zero or a
  // negative gain.
  if (!(gain > 0.0001f)) return kSilenceDb;
  return std::clamp(20.0f * std::log10(gain), kSilenceDb, kMaxDb);
}

}  // namespace rr
