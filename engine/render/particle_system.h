#pragma once
// A particle emitter and its particles, simulated headless so dumps and screenshots agree.
// Particles start at the object (inside the shape), move along the emitter's +z cone (or in
// every direction for a sphere), fall with gravity and fade out over their lifetime. The
// emitter draws from its own seeded stream, so effects never disturb the game's Random.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace rr {

enum class ParticleShape { Cone, Sphere };
enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
  Vector3 position{0.0f};  // in the simulation space
  Vector3 velocity{0.0f};
  float age = 0;
  float lifetime = 1;
  float size = 1;
  Color color = Color::white();
};

class ParticleSystem final : public Behaviour {
 public:
  // Emitter description.
  float duration = 5;          // seconds of one emission cycle
  bool loop = true;
  bool playOnAwake = true;
  float startLifetime = 5;     // seconds
  float startSpeed = 5;        // world units per second
  float startSize = 1;         // world units
  Color startColor = Color::white();
  Color endColor = Color::white().WithAlpha(0);  // colour at the end of a particle's life
  float gravityModifier = 0;   // times Physics' 9.81 m/s² downward
  float rateOverTime = 10;     // particles per second
  int burstCount = 0;          // emitted at once at the start of each cycle
  int maxParticles = 1000;
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25;       // cone half-angle, degrees
  float shapeRadius = 1;       // start points within this radius
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  float simulationSpeed = 1;
  std::uint32_t randomSeed = 0;  // 0: seeded from the component's creation order

  void Play();
  void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Pause();
  void Clear();
  // Emits count particles now, playing or not.
  void Emit(int count);
  // Playing: started and neither stopped nor paused, and still emitting or with live
  // particles (a non-looping system stops by itself once its cycle and particles are over).
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return cycleTime_; }  // seconds into the current cycle

  // Advances by deltaTime seconds (scaled by simulationSpeed). Called once a frame.
  void Simulate(float deltaTime);

  void Awake() override;
  void Update() override;

  // Joins the world's render data while enabled.
  void OnEnable() override;
  void OnDisable() override;
  void Describe(Inspector& in) const override;

 private:
  float Next01();
  void EmitOne();
  std::vector<Particle> particles_;
  float cycleTime_ = 0;
  float emitAccumulator_ = 0;
  std::uint32_t rng_ = 0;
  bool playing_ = false, emitting_ = false, paused_ = false;
  bool burstDone_ = false;
};

}  // namespace rr
