/*
 * Ties a listener's enabled state to its world's AudioSystem by registering and unregistering it,
 * while the static volume and pause are plain fields of the current world's system, shared by all
 * its listeners.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace rr {

AudioListener::~AudioListener() {
  // The game object is tested first because its world cannot be reached without it.
  if (AudioSystem* s = gameObject() ? gameObject()->world().FindSystem<AudioSystem>() : nullptr) s->Unregister(this);
}

float AudioListener::volume() { return World::Current().System<AudioSystem>().listenerVolume; }

void AudioListener::SetVolume(float value) {
  // NaN is handled apart because std::clamp would return it unchanged.
  World::Current().System<AudioSystem>().listenerVolume = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

bool AudioListener::pause() { return World::Current().System<AudioSystem>().paused; }
void AudioListener::SetPause(bool value) { World::Current().System<AudioSystem>().paused = value; }

void AudioListener::OnEnable() { gameObject()->world().System<AudioSystem>().Register(this); }

void AudioListener::OnDisable() {
  if (AudioSystem* s = gameObject()->world().FindSystem<AudioSystem>()) s->Unregister(this);
}

void AudioListener::Describe(Inspector& out) const { out.Field("enabled", enabled()); }

}  // namespace rr
