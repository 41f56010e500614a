#pragma once
// Small builders for widgets in scene code: a screen canvas, panels, labels and buttons placed
// by anchor, anchored position and size in canvas units (2960 x 1440 reference screen), and
// world-space canvases with their texts (labels over props).
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/ui/text.h"
#include "scenes/common/layout_json.h"

namespace rr {

class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Transform;

struct WidgetPlace {
  Vector2 anchor{0.5f, 0.5f};
  Vector2 position{0.0f};
  Vector2 size{100, 100};
};

namespace widgets {

// A screen-overlay canvas covering the screen.
Canvas* ScreenCanvas(const std::string& name, int sortingOrder = 0);
// An empty widget at place, pivot in its middle.
RectTransform* Widget(const std::string& name, Transform* parent, const WidgetPlace& place);
// A widget that fills its parent.
RectTransform* FullScreen(const std::string& name, Transform* parent);
Image* Panel(const std::string& name, Transform* parent, const WidgetPlace& place, Color color);
Text* Label(const std::string& name, Transform* parent, const WidgetPlace& place, const std::string& text,
            int fontSize, Color color, TextAnchor alignment = TextAnchor::MiddleCenter);
// A button with its background image and a centred label named "Label".
Button* MakeButton(const std::string& name, Transform* parent, const WidgetPlace& place, const std::string& label,
                   Color color, int fontSize = 56);
// The button's label.
Text* LabelOf(Button* button);

// A world-space canvas of size canvas units, scaled by scale metres per unit, that takes no
// pointer hits.
Canvas* WorldCanvas(const std::string& name, Transform* parent, const Vector3& localPosition, Vector2 size, float scale);
// Bold white text centred at position (canvas units) on a world-space canvas.
Text* WorldText(const std::string& name, Transform* parent, Vector2 position, Vector2 size, int fontSize,
                const std::string& text);
// A rounded plate centred at position (canvas units) on a world-space canvas.
Image* WorldPlate(const std::string& name, Transform* parent, Vector2 position, Vector2 size, Color color);
// Makes a world-space canvas a floating label: it faces the camera, stands on its bottom edge
// (so it grows upwards from its position) and takes its size clamp and fades from look
// ("minPixelHeight", "maxPixelHeight", "fadeStart", "fadeEnd", "hideNearer").
void FaceCamera(Canvas* canvas, const layout::Json& look);

}  // namespace widgets
}  // namespace rr
