#pragma once
// How a laser gate looks: while it is closed its beams shimmer (their glow pulses and they
// drift up and down a little); its post lamps glow red while closed and green while open, so
// an open base can be told from afar. Looks only: the gate's state is the gate's.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace rr {

class LaserBarrierController;
class MeshRenderer;

class LaserGateLook final : public Behaviour {
 public:
  Ref<LaserBarrierController> gate;
  std::vector<Ref<MeshRenderer>> beams;  // children of the gate's laser visual
  std::vector<Ref<MeshRenderer>> lamps;  // on the posts, lit in both states
  Color closedColor = Color::FromHex(0xFF2A2A);
  Color openColor = Color::FromHex(0x35E06B);
  float pulseSpeed = 9;     // radians per second
  float driftHeight = 0.06f;  // metres the beams drift

  void Start() override;
  void Update() override;
  void Describe(Inspector& in) const override;

 private:
  void ShowState(bool closed);

  std::vector<float> beamHeights;  // each beam's resting local height
  int shownState = -1;
};

}  // namespace rr
