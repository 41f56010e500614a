#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/platform/input_system.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace rr {

namespace {
constexpr int kMouseButtons = 3;
int MousePointerId(int button) { return -1 - button; }

bool Handles(const Component& c, Callback bit) { return c.HasCallback(bit) && c.isActiveAndEnabled(); }

// The first object from start up through its ancestors with a component that handles bit.
GameObject* FindHandler(GameObject* start, Callback bit) {
  for (GameObject* g = start; g;) {
    for (const auto& c : g->components())
      if (Handles(*c, bit)) return g;
    Transform* p = g->transform()->parent();
    g = p ? p->gameObject() : nullptr;
  }
  return nullptr;
}

void Call(Component& c, Callback bit, PointerEventData& e) {
  switch (bit) {
    case kOnPointerDown: c.OnPointerDown(e); break;
    case kOnDrag: c.OnDrag(e); break;
    case kOnPointerUp: c.OnPointerUp(e); break;
    case kOnPointerClick: c.OnPointerClick(e); break;
    default: break;
  }
}

// Every handler of bit on the object. Handlers may add, remove or switch off components, so
// walk handles taken beforehand and check each again.
void ExecuteOn(GameObject* g, Callback bit, PointerEventData& e) {
  if (!g) return;
  std::vector<Ref<Component>> targets;
  for (const auto& c : g->components())
    if (Handles(*c, bit)) targets.emplace_back(c.get());
  for (const Ref<Component>& r : targets)
    if (Component* c = r.get(); c && Handles(*c, bit)) Call(*c, bit, e);
}

GameObject* ExecuteHierarchy(GameObject* start, Callback bit, PointerEventData& e) {
  GameObject* h = FindHandler(start, bit);
  if (h) ExecuteOn(h, bit, e);
  return h;
}
}  // namespace

EventSystem::EventSystem(World& world) : world_(world) { world.System<InputSystem>(); }

EventSystem& EventSystem::current() { return World::Current().System<EventSystem>(); }

void EventSystem::Register(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
  sortedVersion_ = 0;
}

void EventSystem::Unregister(Canvas* c) {
  std::erase(canvases_, c);
  sortedVersion_ = 0;
}

const std::vector<Canvas*>& EventSystem::SortedCanvases() {
  auto keyOf = [](const Canvas* c) { return SortKey{c->renderMode == RenderMode::ScreenSpaceOverlay, c->sortingOrder}; };
  bool valid = sortedVersion_ == world_.hierarchyVersion();
  for (std::size_t i = 0; valid && i < sorted_.size(); ++i) valid = keyOf(sorted_[i]) == sortedKeys_[i];
  if (valid) return sorted_;
  sorted_.clear();
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled() && c->isRootCanvas()) sorted_.push_back(c);
  // World-space canvases under overlays, then by sortingOrder, then creation order. An
  // insertion sort: a handful of canvases, in place, and stable.
  auto below = [&keyOf](const Canvas* a, const Canvas* b) {
    const SortKey ka = keyOf(a), kb = keyOf(b);
    if (ka.overlay != kb.overlay) return kb.overlay;
    if (ka.sortingOrder != kb.sortingOrder) return ka.sortingOrder < kb.sortingOrder;
    return a->creationOrder() < b->creationOrder();
  };
  for (std::size_t i = 1; i < sorted_.size(); ++i)
    for (std::size_t j = i; j > 0 && below(sorted_[j], sorted_[j - 1]); --j) std::swap(sorted_[j], sorted_[j - 1]);
  sortedKeys_.clear();
  for (const Canvas* c : sorted_) sortedKeys_.push_back(keyOf(c));
  sortedVersion_ = world_.hierarchyVersion();
  return sorted_;
}

// --- hit testing -----------------------------------------------------------------------------

namespace {
// Visits the widgets that take hits under a screen point, topmost first, until visit returns
// true; returns whether it did.
template <class Visit>
bool VisitHits(const Vector2& screenPoint, Visit visit) {
  // Nothing below changes the hierarchy, so the cached lists can be walked as they are.
  const std::vector<Canvas*>& sorted = Canvas::SortedCanvases();
  for (auto c = sorted.rbegin(); c != sorted.rend(); ++c) {
    if (!(*c)->receivesPointerHits) continue;
    const Camera* cam = (*c)->eventCamera();
    const std::vector<Graphic*>& graphics = (*c)->GraphicsInDrawOrder();
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
      if ((*g)->RaycastOn(**c, cam, screenPoint) && visit(*g)) return true;
  }
  return false;
}
}  // namespace

std::vector<Graphic*> EventSystem::RaycastAll(const Vector2& screenPoint) const {
  std::vector<Graphic*> hits;
  VisitHits(screenPoint, [&hits](Graphic* g) {
    hits.push_back(g);
    return false;
  });
  return hits;
}

GameObject* EventSystem::RaycastTop(const Vector2& screenPoint) const {
  GameObject* top = nullptr;
  VisitHits(screenPoint, [&top](Graphic* g) {
    top = g->gameObject();
    return true;
  });
  return top;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  InputSystem* input = world_.FindSystem<InputSystem>();
  if (!input) return false;
  auto over = [this](Vector2 p) { return RaycastTop(p) != nullptr; };
  if (pointerId == kAnyPointer) {
    for (const Touch& t : input->touches())
      if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled && over(t.position)) return true;
    return over(input->mousePosition());
  }
  if (pointerId < 0) return over(input->mousePosition());
  for (const Touch& t : input->touches())
    if (t.fingerId == pointerId) return over(t.position);
  return false;
}

const PointerEventData* EventSystem::PointerData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.down ? &it->second.data : nullptr;
}

GameObject* EventSystem::currentSelectedGameObject() const {
  const Pointer* latest = nullptr;
  for (const auto& [id, p] : pointers_)
    if (p.down && p.data.pointerPress && (!latest || p.pressOrder > latest->pressOrder)) latest = &p;
  return latest ? latest->data.pointerPress.get() : nullptr;
}

// --- the frame -------------------------------------------------------------------------------

// Layout follows every setter at once; what changes it without one is the screen's size, a
// canvas's scale, or the hierarchy (a widget under a new parent). Only then is every canvas
// laid out again: walking the whole tree each frame costs little while it is in the caches,
// but a drawn frame has just pushed it out of them.
bool EventSystem::LayoutInputsChanged() {
  bool changed = layoutVersion_ != world_.hierarchyVersion() || layoutScreen_ != Vector2(Screen::width(), Screen::height());
  // World-space canvases (item labels, many) are not scaled; the overlays are a handful.
  std::size_t overlays = 0;
  for (const Canvas* c : SortedCanvases()) {
    if (c->renderMode != RenderMode::ScreenSpaceOverlay) continue;
    const float scale = c->scaleFactor();
    if (overlays == layoutScales_.size()) {
      layoutScales_.push_back(scale);
      changed = true;
    } else if (layoutScales_[overlays] != scale) {
      layoutScales_[overlays] = scale;
      changed = true;
    }
    ++overlays;
  }
  if (overlays != layoutScales_.size()) {
    layoutScales_.resize(overlays);
    changed = true;
  }
  layoutVersion_ = world_.hierarchyVersion();
  layoutScreen_ = Vector2(Screen::width(), Screen::height());
  return changed;
}

void EventSystem::OnInput() {
  if (LayoutInputsChanged()) Canvas::ForceUpdateCanvases();
  ProcessTouches();
  ProcessMouse();
}

void EventSystem::ProcessTouches() {
  InputSystem* input = world_.FindSystem<InputSystem>();
  if (!input) return;
  // Handlers may change the input state; work from this frame's copy.
  std::vector<Touch> touches = input->touches();
  for (const Touch& t : touches) {
    if (t.phase == TouchPhase::Began) {
      Pointer& p = pointers_[t.fingerId];
      p = Pointer{};
      p.data.pointerId = t.fingerId;
      Press(p, t.position);
      continue;
    }
    auto it = pointers_.find(t.fingerId);
    if (it == pointers_.end() || !it->second.down) continue;
    if (t.phase == TouchPhase::Moved) Move(it->second, t.position);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      Release(it->second, t.position, t.phase == TouchPhase::Canceled);
      pointers_.erase(t.fingerId);
    }
  }
}

void EventSystem::ProcessMouse() {
  InputSystem* input = world_.FindSystem<InputSystem>();
  if (!input) return;
  Vector2 position = input->mousePosition();
  for (int b = 0; b < kMouseButtons; ++b) {
    int id = MousePointerId(b);
    if (input->MouseDown(b)) {
      Pointer& p = pointers_[id];
      p = Pointer{};
      p.data.pointerId = id;
      p.data.button = static_cast<PointerButton>(b);
      Press(p, position);
      continue;
    }
    auto it = pointers_.find(id);
    if (it == pointers_.end() || !it->second.down) continue;
    if (input->MouseUp(b)) {
      Release(it->second, position, false);
      pointers_.erase(id);
    } else if (position != it->second.data.position) {
      Move(it->second, position);
    }
  }
}

void EventSystem::Press(Pointer& p, Vector2 position) {
  PointerEventData& e = p.data;
  e.position = e.pressPosition = position;
  e.delta = Vector2(0.0f);
  e.eligibleForClick = true;
  e.dragging = false;
  GameObject* hit = RaycastTop(position);
  e.pointerCurrentRaycast = hit;
  e.rawPointerPress = hit;
  e.pressEventCamera.reset();
  if (hit)
    if (Graphic* g = hit->GetComponent<Graphic>(); g && g->canvas()) e.pressEventCamera = g->canvas()->eventCamera();
  p.down = true;
  p.pressOrder = ++pressCounter_;

  GameObject* pressed = ExecuteHierarchy(hit, kOnPointerDown, e);
  if (!pressed) pressed = FindHandler(hit, kOnPointerClick);
  e.pointerPress = pressed;
  e.pointerDrag = FindHandler(hit, kOnDrag);
}

void EventSystem::Move(Pointer& p, Vector2 position) {
  PointerEventData& e = p.data;
  e.delta = position - e.position;
  e.position = position;
  if (!e.IsPointerMoving()) return;
  GameObject* drag = e.pointerDrag.get();
  if (!drag) return;
  if (!e.dragging && Distance(position, e.pressPosition) >= pixelDragThreshold) e.dragging = true;
  if (!e.dragging) return;
  GameObject* pressed = e.pointerPress.get();
  if (pressed && pressed != drag) {
    // Dragging something else (a list under a button) takes the press away from the button.
    ExecuteOn(pressed, kOnPointerUp, e);
    e.eligibleForClick = false;
    e.pointerPress.reset();
    e.rawPointerPress.reset();
  }
  ExecuteOn(drag, kOnDrag, e);
}

void EventSystem::Release(Pointer& p, Vector2 position, bool canceled) {
  PointerEventData& e = p.data;
  e.delta = position - e.position;
  e.position = position;
  GameObject* hit = RaycastTop(position);
  e.pointerCurrentRaycast = hit;
  GameObject* pressed = e.pointerPress.get();
  if (pressed) ExecuteOn(pressed, kOnPointerUp, e);
  // A drag that took the press over still hears the end of it.
  GameObject* drag = e.pointerDrag.get();
  if (e.dragging && drag && drag != pressed) ExecuteOn(drag, kOnPointerUp, e);
  // The release handlers may have destroyed or moved things; look again.
  pressed = e.pointerPress.get();
  GameObject* clickHandler = FindHandler(e.pointerCurrentRaycast.get(), kOnPointerClick);
  if (!canceled && pressed && e.eligibleForClick && pressed == clickHandler) {
    float now = static_cast<float>(world_.time().unscaledTime);
    e.clickCount = now - e.clickTime < 0.3f ? e.clickCount + 1 : 1;
    e.clickTime = now;
    ExecuteOn(pressed, kOnPointerClick, e);
  }
  e.eligibleForClick = false;
  e.dragging = false;
  e.pointerPress.reset();
  e.rawPointerPress.reset();
  e.pointerDrag.reset();
  p.down = false;
}

}  // namespace rr
