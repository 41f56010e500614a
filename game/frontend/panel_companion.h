#pragma once
// Shows an object of the 3D scene exactly while its screen panel is shown (the character
// stage behind the character panel).
#include "engine/core/component.h"

namespace rr {

class PanelCompanion final : public Behaviour {
 public:
  Ref<GameObject> companion;

  void OnEnable() override;
  void OnDisable() override;
  void Describe(Inspector& in) const override;
};

}  // namespace rr
