#include "game/raid/items/store_item_ui.h"

#include "engine/core/random.h"
#include "engine/ui/text.h"

namespace rr {

void StoreItemUI::OnEnable() {
  PaintRandom(earningText.get());
  PaintRandom(NameText.get());
  PaintRandom(priceText.get());
}

// Any hue, strongly saturated and bright, so labels read on both skies.
void StoreItemUI::PaintRandom(Text* text) {
  const Color c = Random::ColorHSV(0, 1, 0.8f, 1, 0.9f, 1, 1, 1);
  if (text) text->color = c;
}

void StoreItemUI::Describe(Inspector& in) const {
  in.Field("NameText", NameText);
  in.Field("earningText", earningText);
  in.Field("priceText", priceText);
}

}  // namespace rr
