#pragma once
// A flat picture in the object's x-y plane, facing -z (towards a camera that looks along +z
// at it), centred on the object.
#include <string>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"

namespace rr {

class SpriteRenderer final : public Behaviour {
 public:
  std::string sprite;      // picture name for the renderer; "" draws a plain quad
  Vector2 size{1, 1};      // world units at scale 1
  Color color = Color::white();
  bool flipX = false, flipY = false;
  int sortingOrder = 0;

  // The sprite's own box (size, no transform), and the world box around the placed sprite.
  Bounds localBounds() const;
  Bounds bounds() const;

  // Joins the world's render data while enabled.
  void OnEnable() override;
  void OnDisable() override;
  void Describe(Inspector& in) const override;
};

}  // namespace rr
