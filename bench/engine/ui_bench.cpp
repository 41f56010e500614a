// Costs of the screen widgets per frame: the layout pass the event system runs every frame,
// hit tests on a press, and a frame with a finger dragging. Run:
// engine_bench --benchmark_filter='BM_Ui'
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/platform/input_system.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace rr {
namespace {

class DragSink : public Behaviour {
 public:
  void OnPointerDown(PointerEventData&) override {}
  void OnDrag(PointerEventData& e) override { total += e.delta; }
  void OnPointerUp(PointerEventData&) override {}
  Vector2 total{0.0f};
};

// A HUD like the raid's: a full-screen touch area under panels of buttons with labels,
// panels * 10 buttons, each an image, a button and a label.
void BuildHud(int panels) {
  Canvas* canvas = RectTransform::Create("Canvas")->gameObject()->AddComponent<Canvas>();
  RectTransform* area = RectTransform::Create("TouchArea", canvas->rectTransform());
  area->Stretch();
  area->gameObject()->AddComponent<Image>()->color = Color::clear();
  area->gameObject()->AddComponent<DragSink>();
  for (int p = 0; p < panels; ++p) {
    RectTransform* panel = RectTransform::Create("Panel", canvas->rectTransform());
    panel->SetAnchors({1, 0}, {1, 1});
    panel->SetPivot({1, 0.5f});
    panel->SetSizeDelta({300, -100});
    panel->SetAnchoredPosition({-10.0f - 310.0f * static_cast<float>(p), 0});
    for (int b = 0; b < 10; ++b) {
      RectTransform* rt = RectTransform::Create("Button", panel);
      rt->SetAnchors({0, 1}, {1, 1});
      rt->SetPivot({0.5f, 1});
      rt->SetSizeDelta({-20, 100});
      rt->SetAnchoredPosition({0, -10.0f - 110.0f * static_cast<float>(b)});
      rt->gameObject()->AddComponent<Image>();
      rt->gameObject()->AddComponent<Button>();
      RectTransform* label = RectTransform::Create("Label", rt);
      label->Stretch();
      label->gameObject()->AddComponent<Text>()->raycastTarget = false;
    }
  }
}

void BM_UiLayoutPass(benchmark::State& state) {
  World world;
  Screen::SetSize(2960, 1440);
  BuildHud(static_cast<int>(state.range(0)));
  for (auto _ : state) Canvas::ForceUpdateCanvases();
  state.counters["widgets"] = static_cast<double>(state.range(0) * 30 + 1);
}
BENCHMARK(BM_UiLayoutPass)->Arg(2)->Arg(8);

void BM_UiRaycastTop(benchmark::State& state) {
  World world;
  Screen::SetSize(2960, 1440);
  BuildHud(static_cast<int>(state.range(0)));
  EventSystem& es = world.System<EventSystem>();
  for (auto _ : state) benchmark::DoNotOptimize(es.RaycastTop({100, 700}));  // falls through to the area
}
BENCHMARK(BM_UiRaycastTop)->Arg(2)->Arg(8);

void BM_UiFrameWhileDragging(benchmark::State& state) {
  World world;
  Screen::SetSize(2960, 1440);
  BuildHud(static_cast<int>(state.range(0)));
  InputSystem& input = world.System<InputSystem>();
  input.TouchDown(0, {500, 700});
  world.Tick(0.016f);
  float x = 500;
  for (auto _ : state) {
    x = x > 1500 ? 500 : x + 3;
    input.TouchMove(0, {x, 700});
    world.Tick(0.016f);
  }
}
BENCHMARK(BM_UiFrameWhileDragging)->Arg(2)->Arg(8);

}  // namespace
}  // namespace rr
