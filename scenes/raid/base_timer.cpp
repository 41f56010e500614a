#include "scenes/raid/base_timer.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/i_owner.h"
#include "game/raid/bases/home_base_zone.h"
#include "scenes/common/props.h"
#include "scenes/common/scene_widgets.h"
#include "scenes/raid/raid_data.h"

namespace rr {

void BuildBaseTimer(HomeBaseZone& zone, const std::string& name, const Vector3& local) {
  const layout::Json& look = layout::Member(layout::RotCatalogueData(), "timer");
  // A sign on a post beside the opening, facing whoever looks at it: readable from the way in,
  // never in the way of the view through the opening.
  props::Look(name + "TimerPost", zone.transform(), PrimitiveType::Cylinder, {local.x, local.y * 0.5f, local.z},
              {0.12f, local.y * 0.5f, 0.12f}, layout::Colour(look, "postColor", Color::FromHex(0x3A3A40)));
  Canvas* canvas = widgets::WorldCanvas(name + "Timer", zone.transform(), local, {220, 90},
                                        layout::Number(look, "scale", 0.012f));
  widgets::FaceCamera(canvas, look);
  Transform* c = canvas->transform();
  widgets::WorldPlate("Plate", c, {0, 0}, {220, 90}, layout::Colour(look, "plateColor", Color(0.06f, 0.07f, 0.1f, 0.85f)));
  zone.timerText = widgets::WorldText("timerText", c, {28, 0}, {150, 90},
                                      layout::Int(look, "fontSize", 60, 1, layout::kMaxFontSize), "0s");
  auto icon = [&](const char* n, Color color) {
    RectTransform* r = RectTransform::Create(n, c);
    r->SetSizeDelta({46, 46});
    r->SetAnchoredPosition({-68, 0});
    auto* img = r->gameObject()->AddComponent<Image>();
    img->sprite = "dot";  // a round lamp beside the countdown
    img->color = color;
    img->raycastTarget = false;
    return r->gameObject();
  };
  zone.LockIcon = icon("LockIcon", Color::FromHex(0xE23B3B));
  // An open base shows no time: its lamp says so in words.
  zone.UnlockIcon = icon("UnlockIcon", Color::FromHex(0x3BD16F));
  Text* open = widgets::WorldText("OpenTxt", zone.UnlockIcon->transform(), {96, 0}, {150, 90}, 44, "OPEN");
  open->color = Color::FromHex(0x8FF0A8);
  zone.LockIcon->SetActive(false);
}

}  // namespace rr
