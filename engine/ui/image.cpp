/*
 * Limits the fill fraction on the way in, so that FilledRect can scale the width by it unchecked,
 * and reports the settings to the inspector.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/ui/rect_transform.h"

namespace rr {

namespace {
const char* ImageTypeName(ImageType t) {
  switch (t) {
    case ImageType::Simple: return "Simple";
    case ImageType::Sliced: return "Sliced";
    case ImageType::Filled: return "Filled";
  }
  return "Simple";
}
}  // namespace

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

Rect Image::FilledRect() const {
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect{};
  if (type != ImageType::Filled) return r;
  float full = r.width;
  r.width = full * fillAmount_;
  // Shifts the left edge by the width removed, keeping the right edge in place: x -50, width 100
  // and amount 0.25 give x 25, width 25.
  if (fillOrigin == FillOrigin::Right) r.x += full - r.width;
  return r;
}

void Image::Describe(Inspector& in) const {
  Graphic::Describe(in);
  if (!sprite.empty()) in.Field("sprite", sprite);
  in.Enum("type", ImageTypeName(type));
  in.Field("fillAmount", fillAmount_);
  if (type == ImageType::Filled) in.Enum("fillOrigin", fillOrigin == FillOrigin::Left ? "Left" : "Right");
  in.Field("preserveAspect", preserveAspect);
}

}  // namespace rr
