#pragma once
// The world's input state. The runtime (or a test) feeds device events between frames; at
// frame step 4 OnInput latches them into the state that Input reads for the whole frame.
// Events for one finger, button or key are kept in order: each latch takes at most one change
// of pressed state per finger, button or key, so a press and release fed between two frames
// are seen in two frames.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/world_system.h"
#include "engine/platform/input.h"

namespace rr {

class InputSystem final : public WorldSystem {
 public:
  static constexpr int kPhaseOrder = -1000;  // before the screen widgets' event system
  static constexpr int kMouseButtons = 3;

  explicit InputSystem(World& world);
  // The current world's input system (made on first use).
  static InputSystem& Current();
  int PhaseOrder() const override { return kPhaseOrder; }
  void OnInput() override;

  // --- feeding (runtime, tests, the headless runner) ---
  void TouchDown(int fingerId, Vector2 position);
  void TouchMove(int fingerId, Vector2 position);
  // canceled: the system took the finger away (no click should follow).
  void TouchUp(int fingerId, Vector2 position, bool canceled = false);
  void MouseMove(Vector2 position);
  void MouseButton(int button, bool down);
  void MouseScroll(Vector2 steps);
  void Key(KeyCode key, bool down);  // None is ignored
  void Key(std::string_view name, bool down) { Key(KeyFromName(name), down); }
  // Lifts every finger (Canceled), button and key: focus loss, pause.
  void ReleaseAll();
  bool touchSupported = true;
  bool multiTouchEnabled = true;

  // --- the latched frame state (what Input reads) ---
  const std::vector<Touch>& touches() const { return touches_; }
  bool MouseHeld(int button) const;
  bool MouseDown(int button) const;
  bool MouseUp(int button) const;
  Vector2 mousePosition() const { return mousePosition_; }
  Vector2 mouseScrollDelta() const { return scrollDelta_; }
  bool KeyHeld(KeyCode key) const;
  bool KeyDown(KeyCode key) const;
  bool KeyUp(KeyCode key) const;
  bool AnyHeld() const;
  bool AnyDown() const;

 private:
  struct Edge {
    std::deque<bool> pending;  // pressed-state changes not yet latched, oldest first
    bool fedState = false;     // state after the last fed change
    bool held = false, down = false, up = false;
    void Feed(bool pressed);
    void Latch();
  };
  struct FingerEvent {
    enum Kind { Down, Move, Up, Cancel } kind;
    Vector2 position;
  };
  struct Finger {
    std::deque<FingerEvent> pending;
    bool fedDown = false;
  };
  void LatchTouches();

  std::unordered_map<int, Finger> fingers_;
  std::vector<int> fingerOrder_;  // ids in the order they first went down
  std::vector<Touch> touches_;
  Edge mouse_[kMouseButtons];
  std::vector<Edge> keys_;  // by KeyCode
  Vector2 fedMousePosition_{0.0f}, mousePosition_{0.0f};
  Vector2 fedScroll_{0.0f}, scrollDelta_{0.0f};
};

}  // namespace rr
