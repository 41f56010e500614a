#include "scenes/raid/base_timer.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/i_owner.h"
#include "game/raid/bases/home_base_zone.h"
#include "scenes/common/scene_widgets.h"
#include "scenes/raid/raid_data.h"

namespace rr {

void BuildBaseTimer(HomeBaseZone& zone, const std::string& name, const Vector3& local) {
  const layout::Json& look = layout::Member(layout::RotCatalogueData(), "timer");
  Canvas* canvas = widgets::WorldCanvas(name + "Timer", zone.transform(), local, {260, 90},
                                        layout::Number(look, "scale", 0.012f));
  Transform* c = canvas->transform();
  zone.timerText = widgets::WorldText("timerText", c, {40, 0}, {170, 90},
                                      static_cast<int>(layout::Number(look, "fontSize", 60)), "0s");
  auto icon = [&](const char* n, Color color) {
    RectTransform* r = RectTransform::Create(n, c);
    r->SetSizeDelta({50, 50});
    r->SetAnchoredPosition({-75, 0});
    auto* img = r->gameObject()->AddComponent<Image>();
    img->sprite = "dot";  // a round lamp beside the countdown, small enough to see past
    img->color = color;
    img->raycastTarget = false;
    return r->gameObject();
  };
  zone.LockIcon = icon("LockIcon", Color::FromHex(0xE23B3B));
  zone.UnlockIcon = icon("UnlockIcon", Color::FromHex(0x3BD16F));
  zone.LockIcon->SetActive(false);
}

}  // namespace rr
