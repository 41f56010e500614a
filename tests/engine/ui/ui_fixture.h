#pragma once
// The smallest screen for widget tests: a 2960 x 1440 display (canvas scale 1, so canvas units
// are pixels), one overlay canvas, and pointers fed through the world's input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/input_system.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"

namespace rr::testing {

// Records the pointer events that reach it as "name.Down", "name.Drag", ...
class PointerRecorder : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  std::vector<Vector2> dragDeltas;
  void OnPointerDown(PointerEventData&) override { Add("Down"); }
  void OnDrag(PointerEventData& e) override {
    Add("Drag");
    dragDeltas.push_back(e.delta);
  }
  void OnPointerUp(PointerEventData&) override { Add("Up"); }
  void OnPointerClick(PointerEventData&) override { Add("Click"); }

 private:
  void Add(const char* what) {
    if (log) log->push_back(gameObject()->name + "." + what);
  }
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::SetSize(2960, 1440); }
  void TearDown() override { Screen::Reset(); }

  Canvas* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
    Canvas* c = RectTransform::Create(name)->gameObject()->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
  }
  // A widget covering r, in canvas units from its parent's bottom-left corner.
  template <class W = Image>
  W* Widget(Component* parent, const char* name, Rect r) {
    RectTransform* rt = RectTransform::Create(name, parent->transform());
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({r.x, r.y});
    rt->SetSizeDelta({r.width, r.height});
    return rt->gameObject()->AddComponent<W>();
  }
  PointerRecorder* Record(Component* widget) {
    auto* r = widget->gameObject()->AddComponent<PointerRecorder>();
    r->log = &events;
    return r;
  }

  void Down(Vector2 p, int finger = 0) { input.TouchDown(finger, p), world.Tick(kFrame); }
  void MoveTo(Vector2 p, int finger = 0) { input.TouchMove(finger, p), world.Tick(kFrame); }
  void Up(Vector2 p, int finger = 0) { input.TouchUp(finger, p), world.Tick(kFrame); }
  void Tap(Vector2 p, int finger = 0) {
    Down(p, finger);
    Up(p, finger);
  }

  static constexpr float kFrame = 0.02f;
  World world;
  InputSystem& input = world.System<InputSystem>();
  std::vector<std::string> events;
};

}  // namespace rr::testing
