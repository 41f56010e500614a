/*
 * Turns drags on the base image into a stick vector. Start caches both images and the radius, and
 * OnDrag ignores events until that has happened. OnDrag and OnPointerUp both write posInput, which
 * the accessors read, and move the knob to match.
 */
#include "game/checkpoint/joy_stick_manager.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace rr::checkpoint {

void JoyStickManager::Start() {
  imgJoyStickBase = GetComponent<Image>();
  if (transform()->childCount() > 0) imgJoyStick = transform()->GetChild(0)->gameObject()->GetComponent<Image>();
  if (Image* base = imgJoyStickBase.get()) radius = base->rectTransform()->rect().width * 0.5f;
}

void JoyStickManager::OnPointerDown(PointerEventData&) {}

void JoyStickManager::OnDrag(PointerEventData& e) {
  Image* base = imgJoyStickBase.get();
  // Keeps the division below from meeting a zero radius, as with a base of no width.
  if (!base || !(radius > 0)) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*base->rectTransform(), e.position,
                                                                e.pressEventCamera.get(), local))
    return;
  // With radius 100, a local point (30, 40) gives (0.3, 0.4). A point (300, 400) gives (3, 4),
  // which is clamped to (0.6, 0.8) and puts the knob at (60, 80).
  posInput = ClampMagnitude(local / radius, 1.0f);
  if (Image* knob = imgJoyStick.get()) knob->rectTransform()->SetAnchoredPosition(posInput * radius);
}

void JoyStickManager::OnPointerUp(PointerEventData&) {
  posInput = Vector2(0.0f);
  if (Image* knob = imgJoyStick.get()) knob->rectTransform()->SetAnchoredPosition(Vector2(0.0f));
}

void JoyStickManager::Describe(Inspector& in) const {
  in.Field("posInput", posInput);
  in.Field("HideOnRelease", HideOnRelease);
  in.Field("imgJoyStickBase", imgJoyStickBase);
  in.Field("imgJoyStick", imgJoyStick);
  in.Field("radius", radius);
}

}  // namespace rr::checkpoint
