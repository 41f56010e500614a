#pragma once
// The floating label of an item: its name, price and earnings per second over a dark plate.
// Each time it is enabled the name strip takes a fresh colour at random from a palette that
// white text reads on, so neighbouring labels are told apart.
#include <array>

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace rr {

class Image;
class Text;

class StoreItemUI final : public Behaviour {
 public:
  Ref<Text> NameText;
  Ref<Text> earningText;
  Ref<Text> priceText;
  Ref<Image> nameStrip;  // optional: the coloured band behind the name

  static const std::array<Color, 8>& StripPalette();

  void OnEnable() override;
  void Describe(Inspector& in) const override;
};

}  // namespace rr
