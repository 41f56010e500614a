#pragma once
// The loading overlay's widgets, as the main menu drives them while a panel switches or a mode
// scene loads: the overlay root, a progress bar with its percent text, and how long the
// overlay stays at least before a loaded scene may take over.
#include "engine/core/object.h"

namespace rr {

class GameObject;
class Image;
class Inspector;
class Text;
class Transform;

struct LoadingPanel {
  Ref<GameObject> LoadingParent;
  Ref<Image> LoadingFiller;       // fill 0 to 1
  Ref<Text> LoadingProgressTxt;   // "57%"
  float LoadingTime = 8;          // seconds
  Ref<Transform> Pointer;         // an indicator of the overlay; nothing moves it

  void Describe(Inspector& in) const;
};

}  // namespace rr
