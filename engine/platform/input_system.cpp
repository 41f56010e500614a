/*
 * Turns input fed between frames into values that hold still for a frame. The feeding calls queue
 * button changes and finger events, overwrite the mouse position and add up scrolling; OnInput
 * then moves these into the latched values that the reads return. A key or button gives up one
 * queued change per frame, while a finger's queued moves merge into one touch. The fed states,
 * fedDown and fedState, may therefore run ahead of what the game sees.
 */
#include "engine/platform/input_system.h"

#include <algorithm>
#include <cctype>

#include "engine/core/debug.h"
#include "engine/core/world.h"

namespace rr {

InputSystem::InputSystem(World&) : keys_(static_cast<std::size_t>(kKeyCodeCount)) {}

InputSystem& InputSystem::Current() { return World::Current().System<InputSystem>(); }

// --- edges -----------------------------------------------------------------------------------

void InputSystem::Edge::Feed(bool pressed) {
  // Compared with the last fed state, not the latched one, so key repeat queues nothing while a
  // release fed before the press is latched still gets in.
  if (pressed == fedState) return;
  fedState = pressed;
  pending.push_back(pressed);
}

// Takes one change per call. Down, up, down fed within one frame reads as Down, Up, Down over
// three frames. Both flags are cleared first, so each lasts a single latch.
void InputSystem::Edge::Latch() {
  down = up = false;
  if (pending.empty()) return;
  held = pending.front();
  pending.pop_front();
  down = held;
  up = !held;
}


// --- feeding ---------------------------------------------------------------------------------

static bool Usable(Vector2 p) {
  if (IsFinite(p)) return true;
  // Shared by the pointer calls that use this check, so a steady stream of bad positions logs
  // once.
  static bool warned = false;
  if (!warned) Debug::LogWarning("Input: a pointer position that is not a number was ignored.");
  warned = true;
  return false;
}

void InputSystem::TouchDown(int fingerId, Vector2 position) {
  if (!Usable(position)) return;
  Finger& f = fingers_[fingerId];
  // A second press without a lift counts as a move, so a touch cannot begin twice.
  if (f.fedDown) {
    f.pending.push_back({FingerEvent::Move, position});
    return;
  }
  // With multi-touch off, a finger is dropped while another is down. Its fedDown stays false, so
  // its moves and its lift are ignored too.
  if (!multiTouchEnabled)
    for (auto& [id, other] : fingers_)
      if (id != fingerId && other.fedDown) return;
  f.fedDown = true;
  f.pending.push_back({FingerEvent::Down, position});
  // A finger pressed again before it was forgotten keeps its place, since a second entry would
  // list it twice in a frame.
  if (std::find(fingerOrder_.begin(), fingerOrder_.end(), fingerId) == fingerOrder_.end())
    fingerOrder_.push_back(fingerId);
}

void InputSystem::TouchMove(int fingerId, Vector2 position) {
  if (!Usable(position)) return;
  auto it = fingers_.find(fingerId);
  if (it == fingers_.end() || !it->second.fedDown) return;
  it->second.pending.push_back({FingerEvent::Move, position});
}

void InputSystem::TouchUp(int fingerId, Vector2 position, bool canceled) {
  auto it = fingers_.find(fingerId);
  if (it == fingers_.end() || !it->second.fedDown) return;
  Finger& f = it->second;
  // A bad position must not drop the lift, or the finger would stay down.
  if (!IsFinite(position)) position = f.pending.empty() ? Vector2(0.0f) : f.pending.back().position;
  f.fedDown = false;
  f.pending.push_back({canceled ? FingerEvent::Cancel : FingerEvent::Up, position});
}

void InputSystem::MouseMove(Vector2 position) {
  if (Usable(position)) fedMousePosition_ = position;
}

void InputSystem::MouseButton(int button, bool down) {
  if (button < 0 || button >= kMouseButtons) return;
  mouse_[button].Feed(down);
}

void InputSystem::MouseScroll(Vector2 steps) {
  // Steps add up until the next latch: 1 and then 2 read as 3.
  if (IsFinite(steps)) fedScroll_ += steps;
}

void InputSystem::Key(KeyCode key, bool down) {
  const auto i = static_cast<std::size_t>(key);
  // None is refused, so its edge never changes however often it is fed.
  if (key == KeyCode::None || i >= keys_.size()) return;
  keys_[i].Feed(down);
}

// Queues releases like any other feed, so the game sees them from the next latch on, fingers as
// Canceled. A press still waiting in a queue is seen before its release.
void InputSystem::ReleaseAll() {
  for (auto& [id, f] : fingers_)
    if (f.fedDown) {
      // The cancel goes where the finger was last: its newest queued event, else its latched
      // touch, so that it causes no jump.
      Vector2 at = f.pending.empty() ? Vector2(0.0f) : f.pending.back().position;
      for (const Touch& t : touches_)
        if (t.fingerId == id && f.pending.empty()) at = t.position;
      f.fedDown = false;
      f.pending.push_back({FingerEvent::Cancel, at});
    }
  for (Edge& m : mouse_) m.Feed(false);
  for (Edge& k : keys_) k.Feed(false);
}

// --- latching --------------------------------------------------------------------------------

void InputSystem::OnInput() {
  LatchTouches();
  for (Edge& m : mouse_) m.Latch();
  for (Edge& k : keys_) k.Latch();
  mousePosition_ = fedMousePosition_;
  scrollDelta_ = fedScroll_;
  // Scrolling is a sum per frame and starts again at zero, while the mouse position carries over.
  fedScroll_ = Vector2(0.0f);
}

// Builds the new list in press order from the old list and each finger's queue. Down, Move, Up fed
// within one frame gives Began at the moved position now, Ended in the next frame, and nothing
// after that.
void InputSystem::LatchTouches() {
  std::vector<Touch> next;
  next.reserve(fingerOrder_.size());
  for (int id : fingerOrder_) {
    Finger& f = fingers_[id];
    // Points into touches_, which therefore must not be replaced until the loop is done.
    const Touch* prev = nullptr;
    for (const Touch& t : touches_)
      if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) prev = &t;

    if (!prev) {
      // Only a press starts a touch; anything queued before it is stale.
      while (!f.pending.empty() && f.pending.front().kind != FingerEvent::Down) f.pending.pop_front();
      if (f.pending.empty()) continue;
      Touch t;
      t.fingerId = id;
      t.position = f.pending.front().position;
      t.phase = TouchPhase::Began;
      f.pending.pop_front();
      // Moves fold into the starting position and leave deltaPosition at its zero default. A lift
      // stays queued, so even the quickest tap shows a Began.
      while (!f.pending.empty() && f.pending.front().kind == FingerEvent::Move) {
        t.position = f.pending.front().position;
        f.pending.pop_front();
      }
      next.push_back(t);
      continue;
    }

    // The copy carries over the finger id and tap count; the other fields are set below.
    Touch t = *prev;
    Vector2 position = prev->position;
    TouchPhase phase = TouchPhase::Stationary;
    while (!f.pending.empty()) {
      FingerEvent e = f.pending.front();
      if (e.kind == FingerEvent::Down) break;  // belongs to a later touch
      f.pending.pop_front();
      position = e.position;
      if (e.kind == FingerEvent::Up || e.kind == FingerEvent::Cancel) {
        phase = e.kind == FingerEvent::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        break;
      }
    }
    // Compares end points only, so a finger that left and came back within the frame is
    // Stationary. From (10, 10) to (13, 14) it is Moved with a delta of (3, 4).
    if (phase == TouchPhase::Stationary && position != prev->position) phase = TouchPhase::Moved;
    t.deltaPosition = position - prev->position;
    t.position = position;
    t.phase = phase;
    next.push_back(t);
  }
  touches_ = std::move(next);
  // Forget fingers with nothing on screen and nothing queued; keep the press order of the rest.
  std::erase_if(fingerOrder_, [this](int id) {
    Finger& f = fingers_[id];
    // A held finger stays even with an empty queue, as its next move needs the record.
    if (!f.pending.empty() || f.fedDown) return false;
    for (const Touch& t : touches_)
      if (t.fingerId == id) return false;
    fingers_.erase(id);
    return true;
  });
}

// --- reads -----------------------------------------------------------------------------------

bool InputSystem::MouseHeld(int b) const { return b >= 0 && b < kMouseButtons && mouse_[b].held; }
bool InputSystem::MouseDown(int b) const { return b >= 0 && b < kMouseButtons && mouse_[b].down; }
bool InputSystem::MouseUp(int b) const { return b >= 0 && b < kMouseButtons && mouse_[b].up; }

bool InputSystem::KeyHeld(KeyCode key) const {
  const auto i = static_cast<std::size_t>(key);
  // The bound check comes first, so a code outside the table reads as not held.
  return i < keys_.size() && keys_[i].held;
}
bool InputSystem::KeyDown(KeyCode key) const {
  const auto i = static_cast<std::size_t>(key);
  return i < keys_.size() && keys_[i].down;
}
bool InputSystem::KeyUp(KeyCode key) const {
  const auto i = static_cast<std::size_t>(key);
  return i < keys_.size() && keys_[i].up;
}

bool InputSystem::AnyHeld() const {
  for (const Edge& m : mouse_)
    if (m.held) return true;
  for (const Edge& k : keys_)
    if (k.held) return true;
  return false;
}

// True for one frame per press, because Latch clears down each time OnInput runs.
bool InputSystem::AnyDown() const {
  for (const Edge& m : mouse_)
    if (m.down) return true;
  for (const Edge& k : keys_)
    if (k.down) return true;
  return false;
}

}  // namespace rr
