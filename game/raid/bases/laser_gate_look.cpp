/*
 * Polls the gate each frame, recolours the lamps only when its state changes, and animates the
 * beams only while it is closed. Start has to run before Update, which reads beamHeights by the
 * same index as beams, so beams must not grow afterwards.
 */
#include "game/raid/bases/laser_gate_look.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "game/raid/bases/laser_barrier_controller.h"

namespace rr {

void LaserGateLook::Start() {
  beamHeights.clear();
  // An empty beam still gets an entry, which keeps the two lists aligned.
  for (const auto& b : beams) beamHeights.push_back(b ? b->transform()->localPosition().y : 0.0f);
}

void LaserGateLook::Update() {
  LaserBarrierController* g = gate.get();
  if (!g) return;
  if (shownState != static_cast<int>(g->isActive)) ShowState(g->isActive);
  if (!g->isActive) return;

  const float t = Time::time() * pulseSpeed;
  for (std::size_t i = 0; i < beams.size(); ++i) {
    MeshRenderer* beam = beams[i].get();
    if (!beam) continue;
    const float phase = t + static_cast<float>(i) * 1.7f;
    // The glow swings between 0.30 and 1.00, so a closed beam never goes fully dark.
    const float glow = 0.65f + 0.35f * std::sin(phase);
    beam->emission = Color(closedColor.r * glow, closedColor.g * glow, closedColor.b * glow, 1);
    Vector3 p = beam->transform()->localPosition();
    // Measured from the resting height, not the current one, so the drift cannot accumulate.
    p.y = beamHeights[i] + driftHeight * std::sin(phase * 0.37f);
    beam->transform()->SetLocalPosition(p);
  }
}

void LaserGateLook::ShowState(bool closed) {
  shownState = static_cast<int>(closed);
  const Color c = closed ? closedColor : openColor;
  for (const auto& l : lamps)
    if (MeshRenderer* lamp = l.get()) {
      lamp->color = c;
      lamp->emission = c;
    }
}

void LaserGateLook::Describe(Inspector& in) const {
  in.Field("gate", gate);
  in.Field("closedColor", closedColor);
  in.Field("openColor", openColor);
  in.Field("pulseSpeed", pulseSpeed);
  in.Field("driftHeight", driftHeight);
}

}  // namespace rr
