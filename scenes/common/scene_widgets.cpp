/*
 * Creates UI objects in code and hands back the component a caller is likely to adjust next.
 * Screen widgets go through Widget or FullScreen, which set the rectangle and the UI layer; Panel,
 * Label and MakeButton then add the visible parts. World-space texts and plates take a bare
 * RectTransform under a WorldCanvas instead, and FaceCamera turns such a canvas into a floating
 * label.
 */
#include "scenes/common/scene_widgets.h"

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace rr::widgets {

Canvas* ScreenCanvas(const std::string& name, int sortingOrder) {
  RectTransform* rt = RectTransform::Create(name);
  auto* canvas = rt->gameObject()->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  canvas->scaleMode = ScaleMode::ScaleWithScreenSize;
  canvas->sortingOrder = sortingOrder;
  rt->gameObject()->layer = LayerMask::NameToLayer("UI");
  return canvas;
}

// Both anchors are the same point, so the size delta is the widget's real size and does not
// stretch with the parent. With anchor {1, 1} and position {-330, -110}, the middle lies 330 units
// left of and 110 below the parent's top right corner.
RectTransform* Widget(const std::string& name, Transform* parent, const WidgetPlace& place) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->SetAnchors(place.anchor, place.anchor);
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta(place.size);
  rt->SetAnchoredPosition(place.position);
  rt->gameObject()->layer = LayerMask::NameToLayer("UI");
  return rt;
}

RectTransform* FullScreen(const std::string& name, Transform* parent) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->Stretch();
  rt->gameObject()->layer = LayerMask::NameToLayer("UI");
  return rt;
}

Image* Panel(const std::string& name, Transform* parent, const WidgetPlace& place, Color color) {
  auto* image = Widget(name, parent, place)->gameObject()->AddComponent<Image>();
  image->color = color;
  return image;
}

Text* Label(const std::string& name, Transform* parent, const WidgetPlace& place, const std::string& text,
            int fontSize, Color color, TextAnchor alignment) {
  auto* label = Widget(name, parent, place)->gameObject()->AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  // The text takes no pointer hits, so a label laid over a button does not swallow its clicks.
  label->raycastTarget = false;
  return label;
}

// The image is both the background and the button's target graphic. The label fills the button and
// ignores the pointer, so hits land on the image beneath it.
Button* MakeButton(const std::string& name, Transform* parent, const WidgetPlace& place, const std::string& label,
                   Color color, int fontSize) {
  RectTransform* rt = Widget(name, parent, place);
  auto* image = rt->gameObject()->AddComponent<Image>();
  image->color = color;
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic = image;
  // LabelOf looks this child up by name; renaming it here breaks that lookup.
  RectTransform* text = FullScreen("Label", rt->transform());
  auto* t = text->gameObject()->AddComponent<Text>();
  t->text = label;
  t->fontSize = fontSize;
  t->color = Color::white();
  t->fontStyle = FontStyle::Bold;
  t->raycastTarget = false;
  return button;
}

// Gives null for a null button, for one without a "Label" child, and for a child that carries no
// Text, so callers must check the result.
Text* LabelOf(Button* button) {
  if (!button) return nullptr;
  Transform* label = button->transform()->Find("Label");
  return label ? label->gameObject()->GetComponent<Text>() : nullptr;
}

Canvas* WorldCanvas(const std::string& name, Transform* parent, const Vector3& localPosition, Vector2 size, float scale) {
  GameObject* g = GameObject::Create(name, parent);
  g->layer = LayerMask::NameToLayer("UI");
  g->transform()->SetLocalPosition(localPosition);
  // Text is laid out in large canvas units and shrunk here: a width of 400 at scale 0.01 is 4
  // metres, as long as the parent is unscaled.
  g->transform()->SetLocalScale(Vector3(scale));
  auto* canvas = g->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  canvas->receivesPointerHits = false;
  g->AddComponent<RectTransform>()->SetSizeDelta(size);
  return canvas;
}

Text* WorldText(const std::string& name, Transform* parent, Vector2 position, Vector2 size, int fontSize,
                const std::string& text) {
  RectTransform* r = RectTransform::Create(name, parent);
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(position);
  auto* t = r->gameObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->fontStyle = FontStyle::Bold;
  t->raycastTarget = false;
  t->color = Color::white();
  return t;
}


Image* WorldPlate(const std::string& name, Transform* parent, Vector2 position, Vector2 size, Color color) {
  RectTransform* r = RectTransform::Create(name, parent);
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(position);
  auto* image = r->gameObject()->AddComponent<Image>();
  image->sprite = "plate";  // a named picture: drawn with rounded corners
  image->color = color;
  image->raycastTarget = false;
  return image;
}

// A key missing from look is passed on as 0. The facing settings are replaced as a whole, so
// values set on the canvas earlier are lost.
void FaceCamera(Canvas* canvas, const layout::Json& look) {
  canvas->facing = {.faceCamera = true,
                    .minPixelHeight = layout::Number(look, "minPixelHeight", 0),
                    .maxPixelHeight = layout::Number(look, "maxPixelHeight", 0),
                    .fadeStart = layout::Number(look, "fadeStart", 0),
                    .fadeEnd = layout::Number(look, "fadeEnd", 0),
                    .hideNearer = layout::Number(look, "hideNearer", 0)};
  if (RectTransform* rt = canvas->rectTransform()) rt->SetPivot({0.5f, 0});
}

}  // namespace rr::widgets
