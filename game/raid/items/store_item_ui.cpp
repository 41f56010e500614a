#include "game/raid/items/store_item_ui.h"

#include "engine/core/random.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace rr {

// Mid-dark, strongly coloured: white bold text reads on each, and each stands out from the
// plate and from the others.
const std::array<Color, 8>& StoreItemUI::StripPalette() {
  static const std::array<Color, 8> palette = {Color::FromHex(0xC8412A), Color::FromHex(0x2A78B8),
                                               Color::FromHex(0x2F8F45), Color::FromHex(0x8A3FA8),
                                               Color::FromHex(0xC27A12), Color::FromHex(0x148F80),
                                               Color::FromHex(0xB8305A), Color::FromHex(0x5A5FC8)};
  return palette;
}

void StoreItemUI::OnEnable() {
  if (Image* strip = nameStrip.get())
    strip->color = StripPalette()[static_cast<std::size_t>(Random::Range(0, static_cast<int>(StripPalette().size())))];
}

void StoreItemUI::Describe(Inspector& in) const {
  in.Field("NameText", NameText);
  in.Field("earningText", earningText);
  in.Field("priceText", priceText);
  in.Field("nameStrip", nameStrip);
}

}  // namespace rr
