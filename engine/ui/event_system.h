#pragma once
// Routes pointers to screen widgets at frame step 4, right after the input is latched. Each
// touch is its own pointer (its finger id); the mouse buttons are pointers -1, -2 and -3.
//
// Press: the topmost widget under the pointer that takes hits is found (see Canvas for the
// order); OnPointerDown goes to the first object, from that widget up through its ancestors,
// with a component that handles it, and that object holds the press (if no object handles
// down, the first click handler holds it). Move: once the pointer has moved
// pixelDragThreshold from the press, OnDrag goes each frame it moves to the first drag
// handler found from the pressed widget up; a drag handled by another object than the one
// holding the press ends that press (OnPointerUp, no click). Release: OnPointerUp goes to the
// object holding the press (and to the drag handler, if it took the press over), then
// OnPointerClick when the first click handler above the widget now under the pointer is that
// same object; a canceled touch gets no click. Handlers are every active, enabled component of
// that object that defines the callback.
#include <map>
#include <vector>

#include "engine/core/world_system.h"
#include "engine/ui/pointer_event_data.h"

namespace rr {

class Canvas;
class Graphic;
class World;

class EventSystem final : public WorldSystem {
 public:
  static constexpr int kPhaseOrder = -900;  // after InputSystem, before other systems

  explicit EventSystem(World& world);
  // The current world's event system (made on first use; every Canvas makes it).
  static EventSystem& current();
  int PhaseOrder() const override { return kPhaseOrder; }
  void OnInput() override;

  float pixelDragThreshold = 10;  // screen pixels

  // Widgets that take hits under a screen point, topmost first.
  std::vector<Graphic*> RaycastAll(const Vector2& screenPoint) const;
  // The topmost one, or null.
  GameObject* RaycastTop(const Vector2& screenPoint) const;

  // Whether the pointer is over a widget that takes hits: a finger id, or -1 for the mouse
  // (any held finger, or the mouse, when pointerId is kAnyPointer). A camera's touch area is
  // a widget too; callers that read raw touches ask this to leave buttons their touches.
  static constexpr int kAnyPointer = -100;
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // The press record of a pointer that is down now, or null.
  const PointerEventData* PointerData(int pointerId) const;
  // The object holding the latest press that is still down, or null.
  GameObject* currentSelectedGameObject() const;

  // Canvas bookkeeping (Canvas calls these).
  void Register(Canvas* c);
  void Unregister(Canvas* c);
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  // What Canvas::SortedCanvases answers for this world.
  const std::vector<Canvas*>& SortedCanvases();

 private:
  struct Pointer {
    PointerEventData data;
    bool down = false;
    std::uint64_t pressOrder = 0;
  };
  void Press(Pointer& p, Vector2 position);
  void Move(Pointer& p, Vector2 position);
  void Release(Pointer& p, Vector2 position, bool canceled);
  void ProcessMouse();
  void ProcessTouches();
  bool LayoutInputsChanged();

  // The sorted root canvases, with the keys they were sorted by, and the world's hierarchy
  // version then (0: sort again).
  struct SortKey {
    bool overlay;
    int sortingOrder;
    bool operator==(const SortKey&) const = default;
  };
  std::vector<Canvas*> sorted_;
  std::vector<SortKey> sortedKeys_;
  std::uint64_t sortedVersion_ = 0;
  // What the canvases were last laid out for.
  std::uint64_t layoutVersion_ = 0;
  Vector2 layoutScreen_{-1.0f};
  std::vector<float> layoutScales_;

  World& world_;
  std::vector<Canvas*> canvases_;
  std::map<int, Pointer> pointers_;
  std::uint64_t pressCounter_ = 0;
};

}  // namespace rr
