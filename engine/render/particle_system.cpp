/*
 * Simulates one emitter on the CPU. Awake seeds the random stream and may start playback; Update
 * passes the frame time to Simulate, which ages and moves live particles, drops expired ones and
 * then adds new ones through EmitOne. Stop ends emission but lets live particles run out unless
 * told to clear them, while Pause freezes them in place.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/render_registry.h"

namespace rr {

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::Awake() {
  std::uint32_t seed = randomSeed ? randomSeed : static_cast<std::uint32_t>(creationOrder() * 2654435761u);
  // Xorshift stays at zero once its state is zero, so a zero seed is swapped for a fixed non-zero
  // one.
  rng_ = seed ? seed : 0x9E3779B9u;
  if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

float ParticleSystem::Next01() {
  // xorshift32: cheap, and private to this emitter.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and cannot round up to 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play() {
  // Resuming leaves emitting_ and the cycle time alone, so a system paused after its last cycle
  // doesn't start emitting again.
  if (paused_) {
    paused_ = false;
    playing_ = true;
    return;
  }
  if (playing_) return;
  playing_ = emitting_ = true;
  cycleTime_ = 0;
  emitAccumulator_ = 0;
  burstDone_ = false;
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
  playing_ = emitting_ = paused_ = false;
  if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
  Vector3 start, dir;
  if (shape == ParticleShape::Sphere) {
    Vector3 v;
    // Redraws points in the cube from -1 to 1 until one falls in the unit ball, which spreads them
    // evenly. Using the cube directly would favour directions towards its corners.
    do v = Vector3(Next01(), Next01(), Next01()) * 2.0f - 1.0f;
    while (SqrMagnitude(v) > 1.0f);
    dir = Normalized(v);
    if (dir == Vec3::zero) dir = Vec3::up;
    start = v * shapeRadius;
  } else {
    // Area grows with the square of the radius, so the root keeps the disc evenly filled: a
    // quarter of the draws fall below 0.25 and land within half the radius, which holds a quarter
    // of the area.
    float r = shapeRadius * std::sqrt(Next01());
    float phi = Next01() * 2 * Mathf::PI;
    start = {r * std::cos(phi), r * std::sin(phi), 0};
    float theta = Next01() * Mathf::Clamp(shapeAngle, 0.0f, 90.0f) * Mathf::Deg2Rad;
    float psi = Next01() * 2 * Mathf::PI;
    dir = {std::sin(theta) * std::cos(psi), std::sin(theta) * std::sin(psi), std::cos(theta)};
  }
  Particle p;
  // std::max would hand back a NaN first argument, and a NaN lifetime would fail the expiry test
  // forever. The minimum also keeps age / lifetime from dividing by zero.
  p.lifetime = std::isnan(startLifetime) ? 1e-3f : std::max(startLifetime, 1e-3f);
  p.size = startSize;
  p.color = startColor;
  if (simulationSpace == ParticleSimulationSpace::World) {
    p.position = transform()->TransformPoint(start);
    p.velocity = transform()->TransformDirection(dir) * startSpeed;
  } else {
    p.position = start;
    p.velocity = dir * startSpeed;
  }
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float deltaTime) {
  if (paused_ || !std::isfinite(deltaTime)) return;
  float dt = deltaTime * simulationSpeed;
  if (!std::isfinite(dt) || dt <= 0) return;  // a speed that is not a number stands still

  Vector3 gravity = Vec3::down * (kGravity * gravityModifier);
  // Local particles need world down in the emitter's own axes, or a tilted emitter would make them
  // fall sideways.
  if (simulationSpace == ParticleSimulationSpace::Local) gravity = transform()->InverseTransformDirection(gravity);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    p.color = Color::Lerp(startColor, endColor, p.age / p.lifetime);
  }
  // Removing expired particles before emission frees their places in the same step. New particles
  // join after the ageing loop, so they start at age 0.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    if (!burstDone_) {
      Emit(burstCount);
      burstDone_ = true;
    }
    float cycle = std::max(duration, 1e-3f);
    // A non-looping system emits just for what is left of its cycle: at 4.9 of 5 seconds, a dt of
    // 0.2 counts as 0.1.
    float emitTime = loop ? dt : std::min(dt, cycle - cycleTime_);
    const float rate = std::isnan(rateOverTime) ? 0.0f : std::max(rateOverTime, 0.0f);
    emitAccumulator_ += rate * emitTime;
    if (emitAccumulator_ >= 1) {
      // Only as many as there is room for: a huge or infinite rate fills up and no more.
      const float due = std::floor(emitAccumulator_);
      const float room = static_cast<float>(std::max(maxParticles, 0) - particleCount());
      const int count = static_cast<int>(std::clamp(due, 0.0f, std::max(room, 0.0f)));
      // Carries the fraction over: rate 10 and dt 0.25 give 2.5, so 2 are due and 0.5 stays.
      // Particles that found no room are dropped, not owed. Infinity minus infinity would be NaN,
      // hence the reset.
      emitAccumulator_ = std::isfinite(due) ? emitAccumulator_ - due : 0.0f;
      for (int i = 0; i < count; ++i) EmitOne();
    }
    cycleTime_ += dt;
    if (cycleTime_ >= cycle) {
      if (loop) {
        // Keeps the overshoot so cycles don't drift. The re-armed burst goes off in the next step,
        // once even if this step spanned several cycles.
        cycleTime_ = std::fmod(cycleTime_, cycle);
        burstDone_ = false;
      } else {
        cycleTime_ = cycle;
        emitting_ = false;
      }
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Describe(Inspector& in) const {
  in.Field("enabled", enabled());
  in.Field("isPlaying", isPlaying());
  in.Field("isEmitting", isEmitting());
  in.Field("particleCount", particleCount());
  in.Field("isPaused", isPaused());
  in.Field("playOnAwake", playOnAwake);
  in.Field("loop", loop);
  in.Field("duration", duration);
  in.Field("rateOverTime", rateOverTime);
  in.Field("startLifetime", startLifetime);
  in.Field("startSpeed", startSpeed);
  in.Field("startSize", startSize);
  in.Field("startColor", startColor);
  in.Field("endColor", endColor);
  in.Field("gravityModifier", gravityModifier);
  in.Field("burstCount", burstCount);
  in.Field("maxParticles", maxParticles);
  in.Field("simulationSpeed", simulationSpeed);
}

void ParticleSystem::OnEnable() { RegisterRenderData(this); }
void ParticleSystem::OnDisable() { UnregisterRenderData(this); }

}  // namespace rr
