#pragma once
// Widget builders the menu's panels share: a titled panel box, a choice card with an optional
// video lock, a back button, a slider, a badge.
#include <functional>
#include <string>

#include "engine/math/color.h"
#include "scenes/common/scene_widgets.h"

namespace rr {

class Button;
class ModeManager;
class Slider;
class Text;

namespace frontend {

// A full-screen panel object with a centred box and a title; returns the box.
Transform* TitledPanel(const std::string& name, Transform* top, const std::string& title, Vector2 boxSize,
                       GameObject** panelOut);
// A large button with a headline and a smaller line below it.
Button* Card(const std::string& name, Transform* parent, const WidgetPlace& place, const std::string& label,
             const std::string& blurb, Color color);
// Covers card with a lock for requiredVideos under key: a dim cover, a padlock line and a
// video button with its counter.
ModeManager* Lock(Button* card, const std::string& key, int requiredVideos);
Button* BackButton(Transform* box, const std::string& label = "BACK");
Slider* MakeSlider(const std::string& name, Transform* parent, const WidgetPlace& place, Color fill);
// A small round red dot at the top right of a button.
GameObject* Badge(Button* button, const std::string& text = "!");

}  // namespace frontend
}  // namespace rr
