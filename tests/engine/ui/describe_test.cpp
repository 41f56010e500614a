// What widgets show in dumps: every public setting under its own name.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "tests/engine/animation/flat_inspector.h"
#include "tests/engine/ui/ui_fixture.h"

namespace rr::testing {
namespace {

using DescribeTest = UiTest;

// Uses one inspector per widget, since names such as color may occur in several and a shared one
// would mix them up.
TEST_F(DescribeTest, CanvasImageAndTextShowTheirSettings) {
  Canvas* canvas = MakeCanvas();
  FlatInspector c;
  canvas->Describe(c);
  EXPECT_EQ(c.fields["scaleMode"], "ScaleWithScreenSize");
  for (const char* f : {"renderMode", "sortingOrder", "referenceResolution", "scaleFactor", "receivesPointerHits"})
    EXPECT_EQ(c.fields.count(f), 1u) << f;

  Image* bar = Widget(canvas, "Bar", {0, 0, 100, 10});
  // The fill settings are given values of their own, so the dump must show what was set here.
  bar->type = ImageType::Filled;
  bar->fillOrigin = FillOrigin::Right;
  bar->SetFillAmount(0.25f);
  FlatInspector i;
  bar->Describe(i);
  // 0.25 has an exact binary form, so the printed text carries no rounding digits.
  EXPECT_EQ(i.fields["fillAmount"], "0.25");
  EXPECT_EQ(i.fields["fillOrigin"], "Right");
  EXPECT_EQ(i.fields.count("preserveAspect"), 1u);

  FlatInspector t;
  // A freshly made label is enough here, because only the names are checked and not their values.
  Widget<Text>(canvas, "Label", {0, 0, 100, 10})->Describe(t);
  for (const char* f : {"text", "fontSize", "alignment", "wrap", "bestFit", "color", "raycastTarget"})
    EXPECT_EQ(t.fields.count(f), 1u) << f;
}

}  // namespace
}  // namespace rr::testing
