/*
 * Gives the inspector a label's settings, with the alignment spelled out by name.
 */
#include "engine/ui/text.h"

namespace rr {

const char* ToString(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft: return "UpperLeft";
    case TextAnchor::UpperCenter: return "UpperCenter";
    case TextAnchor::UpperRight: return "UpperRight";
    case TextAnchor::MiddleLeft: return "MiddleLeft";
    case TextAnchor::MiddleCenter: return "MiddleCenter";
    case TextAnchor::MiddleRight: return "MiddleRight";
    case TextAnchor::LowerLeft: return "LowerLeft";
    case TextAnchor::LowerCenter: return "LowerCenter";
    case TextAnchor::LowerRight: return "LowerRight";
  }
  // Reached only by a value outside the enum, which is reported as the field's default alignment.
  return "MiddleCenter";
}

void Text::Describe(Inspector& in) const {
  Graphic::Describe(in);
  in.Field("text", text);
  in.Field("fontSize", fontSize);
  in.Enum("alignment", ToString(alignment));
  in.Field("wrap", wrap);
  in.Field("bestFit", bestFit);
  // Written only when set, so a missing entry means the label is drawn as typed.
  if (allCaps) in.Field("allCaps", allCaps);
}

}  // namespace rr
