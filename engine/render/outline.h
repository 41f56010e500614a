#pragma once
// Highlight around an object's visible shape (its MeshRenderers and CharacterRig, children
// included), drawn while the component is enabled.
#include "engine/core/component.h"
#include "engine/math/color.h"

namespace rr {

enum class OutlineMode { OutlineAll, OutlineVisible, OutlineHidden };

class Outline final : public Behaviour {
 public:
  OutlineMode outlineMode = OutlineMode::OutlineAll;
  Color outlineColor = Color::white();
  float outlineWidth = 2;  // screen pixels at 720 lines of height, 0..10

  // Joins the world's render data while enabled.
  void OnEnable() override;
  void OnDisable() override;
  void Describe(Inspector& in) const override;
};

}  // namespace rr
