#pragma once
// A rectangle of colour, optionally showing a named sprite. A Filled image draws only the
// fillAmount fraction of its width, from the left (or the right).
#include <string>

#include "engine/math/bounds.h"
#include "engine/ui/graphic.h"

namespace rr {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal };
enum class FillOrigin { Left, Right };

class Image final : public Graphic {
 public:
  std::string sprite;  // picture name for the renderer; "" draws the plain colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  // Clamped into 0..1; a value that is not a number reads as 0.
  void SetFillAmount(float amount);
  // The part of the local rectangle that is drawn (all of it unless Filled).
  Rect FilledRect() const;

  void Describe(Inspector& in) const override;

 private:
  float fillAmount_ = 1;
};

}  // namespace rr
