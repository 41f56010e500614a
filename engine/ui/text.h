#pragma once
// A text label laid out inside its rectangle. A label on a button passes its hits up to the
// button; set raycastTarget off for labels that should let touches through.
#include <string>

#include "engine/ui/graphic.h"

namespace rr {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

const char* ToString(TextAnchor a);

class Text final : public Graphic {
 public:
  Text() { color = Color::FromBytes(50, 50, 50); }

  std::string text;
  int fontSize = 36;  // canvas units
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;         // break lines at the rectangle's width
  bool bestFit = false;     // shrink to fit, down to minFontSize
  int minFontSize = 10;
  float lineSpacing = 1;
  bool allCaps = false;     // drawn in capitals; text itself stays as it was set

  void Describe(Inspector& in) const override;
};

}  // namespace rr
