#pragma once
// The floating label of an item: its name, price and earnings per second. Each time it is
// enabled the three texts get fresh bright colours.
#include "engine/core/component.h"

namespace rr {

class Text;

class StoreItemUI final : public Behaviour {
 public:
  Ref<Text> NameText;
  Ref<Text> earningText;
  Ref<Text> priceText;

  void OnEnable() override;
  void Describe(Inspector& in) const override;

 private:
  static void PaintRandom(Text* text);
};

}  // namespace rr
