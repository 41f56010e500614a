/*
 * Turns anchors, pivot, offset and size into a rectangle and keeps the Transform's local position
 * in step with it. Setters call Sync first, which adopts outside Transform moves into
 * anchoredPosition_, then change their field and call Relayout to place this object and the rects
 * below it. Place records the resulting position in placed_, which the next Sync compares with the
 * Transform to detect a move. World corners sync the chain of parents first, while rect() works
 * from the stored fields on each call.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace rr {

namespace {
bool Finite(Vector2 v) { return IsFinite(v); }
}  // namespace

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
  GameObject* g = GameObject::Create(std::move(name), parent);
  int ui = LayerMask::NameToLayer("UI");
  if (ui >= 0) g->layer = ui;
  return g->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Create(std::string name, RectTransform* parent) {
  return Create(std::move(name), parent ? parent->transform() : nullptr);
}

void RectTransform::Awake() { Sync(); }

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform()->parent();
  return p ? parentRect_.Get(*p->gameObject()) : nullptr;
}

const Canvas* RectTransform::DrivingCanvas() const {
  const Canvas* c = ownCanvas_.Get(*gameObject());
  return c && c->renderMode == RenderMode::ScreenSpaceOverlay && c->isRootCanvas() ? c : nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

Canvas* RectTransform::rootCanvas() const {
  Canvas* root = nullptr;
  // Does not stop at the first canvas: the last one found on the way up is the topmost.
  for (Transform* t = transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

// --- layout ----------------------------------------------------------------------------------

Vector2 RectTransform::parentSize() const {
  RectTransform* p = parentRect();
  if (!p) return Vector2(0.0f);
  Rect r = p->rect();
  return {r.width, r.height};
}

Rect RectTransform::rect() const {
  Vector2 size;
  Vector2 pivot = pivot_;
  if (const Canvas* c = DrivingCanvas()) {
    float s = c->scaleFactor();
    size = {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
    pivot = {0.5f, 0.5f};
  } else if (parentRect()) {
    size = parentSize() * (anchorMax_ - anchorMin_) + sizeDelta_;
  } else {
    size = sizeDelta_;
  }
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
  RectTransform* p = parentRect();
  if (!p) return Vector2(0.0f);
  Rect r = p->rect();
  // With the parent's x at -200, width 400, anchors 0.25..0.75 and pivot 0, the blend is 0.25 and
  // the reference x is -100.
  Vector2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return Vector2(r.x, r.y) + Vector2(r.width, r.height) * anchor;
}

// From the top, so each rect is placed against a parent that is already current.
void RectTransform::SyncFromTop() const {
  if (const RectTransform* parent = parentRect()) parent->SyncFromTop();
  Sync();
}

void RectTransform::Sync() const {
  if (DrivingCanvas()) {
    Place();
    return;
  }
  Vector3 lp = transform()->localPosition();
  Vector2 local(lp.x, lp.y);
  // Someone moved the Transform since we placed it (or we never have): the Transform wins.
  // A RectTransform under a widget starts at its anchors instead.
  bool moved = hasPlaced_ ? local != placed_ : !parentRect();
  // The inverse of Place's sum, so the Place below leaves a moved Transform where it is. After a
  // mere parent resize the local position still equals placed_, so the offset is kept and the
  // Transform moves instead.
  if (moved) anchoredPosition_ = local - AnchorReference();
  Place();
}

void RectTransform::Place() const {
  Transform* t = transform();
  if (const Canvas* c = DrivingCanvas()) {
    c->DriveRoot();
    Vector3 lp = t->localPosition();
    // Should the canvas stop driving this rect, the next Sync won't mistake the position left here
    // for an outside move.
    placed_ = {lp.x, lp.y};
    hasPlaced_ = true;
    return;
  }
  Vector2 target = AnchorReference() + anchoredPosition_;
  Vector3 lp = t->localPosition();
  if (Finite(target) && (lp.x != target.x || lp.y != target.y)) t->SetLocalPosition({target.x, target.y, lp.z});
  // Read back rather than copied from target, because a target that is not finite is never written
  // and placed_ must match what the next Sync reads.
  lp = t->localPosition();
  placed_ = {lp.x, lp.y};
  hasPlaced_ = true;
}

void RectTransform::Relayout() {
  Sync();
  // Each child keeps its offset and is placed again against the new parent rectangle. A child
  // without a RectTransform is skipped together with everything below it.
  for (Transform* child : transform()->children())
    if (RectTransform* rt = child->gameObject()->GetComponent<RectTransform>()) rt->Relayout();
}

void RectTransform::ForceUpdateRectTransforms() { Relayout(); }

// --- setters ---------------------------------------------------------------------------------

Vector2 RectTransform::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  if (!Finite(min) || !Finite(max)) return;
  // Must precede the new anchors: Sync converts a pending Transform move using the reference point
  // that the current anchors give.
  Sync();
  anchorMin_ = min;
  anchorMax_ = max;
  Relayout();
}

// The offset is kept, so with both anchors at one point the Transform stays and the rectangle
// shifts around it: 100 wide, pivot 0.5 to 0, goes from -50..50 to 0..100.
void RectTransform::SetPivot(Vector2 v) {
  if (!Finite(v)) return;
  Sync();
  pivot_ = v;
  Relayout();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  if (!Finite(v)) return;
  // Absorbs any pending Transform move now; otherwise the Sync inside Relayout would find it and
  // overwrite the new offset.
  Sync();
  anchoredPosition_ = v;
  Relayout();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  if (!Finite(v)) return;
  Sync();
  sizeDelta_ = v;
  Relayout();
}

void RectTransform::Stretch() {
  Sync();
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  anchoredPosition_ = {0, 0};
  sizeDelta_ = {0, 0};
  Relayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  if (!std::isfinite(size)) return;
  int i = axis == Axis::Horizontal ? 0 : 1;
  Vector2 d = sizeDelta_;
  // Solves the size formula for sizeDelta: size 250 in a parent 400 wide with anchors 0.25..0.75
  // needs 250 - 200 = 50.
  d[i] = size - (parentRect() ? parentSize()[i] * (anchorMax_[i] - anchorMin_[i]) : 0.0f);
  SetSizeDelta(d);
}

// --- corners ---------------------------------------------------------------------------------

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
          Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  SyncFromTop();
  std::array<Vector3, 4> corners = GetLocalCorners();
  for (Vector3& c : corners) c = transform()->TransformPoint(c);
  return corners;
}

Rect RectTransform::GetScreenRect() const {
  std::array<Vector3, 4> corners = GetWorldCorners();
  Canvas* root = rootCanvas();
  const Camera* cam = root ? root->eventCamera() : nullptr;
  bool overlay = root && root->renderMode == RenderMode::ScreenSpaceOverlay;
  if (!overlay && !cam) return {};
  Vector2 lo(Mathf::Infinity), hi(-Mathf::Infinity);
  for (const Vector3& c : corners) {
    Vector3 s = overlay ? c : cam->WorldToScreenPoint(c);
    // One corner level with or behind the camera empties the whole result; the box is not clipped
    // to the part in view.
    if (!overlay && s.z <= 0) return {};
    lo = glm::min(lo, Vector2(s));
    hi = glm::max(hi, Vector2(s));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void RectTransform::Describe(Inspector& in) const {
  in.Field("anchorMin", anchorMin_);
  in.Field("anchorMax", anchorMax_);
  in.Field("pivot", pivot_);
  in.Field("anchoredPosition", anchoredPosition());
  in.Field("sizeDelta", sizeDelta_);
  Rect r = rect();
  in.Field("rectSize", Vector2(r.width, r.height));
}

}  // namespace rr
