#pragma once
// The layout rectangle of a screen widget, a component beside its object's Transform.
//
// Anchors are fractions of the parent's rectangle; the pivot is the fraction of this
// rectangle that sits at anchoredPosition from the anchor reference point (the anchors
// blended by the pivot). With both anchors at one point the size is sizeDelta; with anchors
// apart the size is the anchored span plus sizeDelta. The widget's Transform local position
// is kept at its pivot in the parent's local space, so Transform and RectTransform agree:
// moving the Transform moves anchoredPosition by the same amount. A RectTransform whose parent
// has none (a world-space canvas, say) is placed by its Transform alone and sized by
// sizeDelta; a screen-overlay canvas drives its own root (see Canvas).
#include <array>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/ui/component_cache.h"

namespace rr {

class Canvas;

class RectTransform final : public Component {
 public:
  enum class Axis { Horizontal, Vertical };
  enum class Edge { Left, Right, Top, Bottom };

  RectTransform() = default;
  // A new active object with a RectTransform, under parent when given.
  static RectTransform* Create(std::string name, Transform* parent = nullptr);
  static RectTransform* Create(std::string name, RectTransform* parent);

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const;
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);
  // Fills the parent: anchors 0..1, no offsets.
  void Stretch();
  // Sets the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in this object's local space (origin at the pivot).
  Rect rect() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right. For widgets on a
  // screen-overlay canvas, world space is screen pixels.
  std::array<Vector3, 4> GetWorldCorners() const;
  std::array<Vector3, 4> GetLocalCorners() const;
  // The screen-pixel box around the widget: overlay widgets directly, world-space ones through
  // their canvas's camera. Empty when there is no camera to look through.
  Rect GetScreenRect() const;

  // The nearest Canvas on this object or an ancestor, and the root canvas above it.
  Canvas* canvas() const;
  Canvas* rootCanvas() const;
  RectTransform* parentRect() const;

  // Brings the Transform up to date with the parent's current rectangle (this object and its
  // descendants). Reads do this for themselves; the event system runs it for every canvas each
  // frame, and the renderer may call it before drawing.
  void ForceUpdateRectTransforms();

  void Awake() override;
  void Describe(Inspector& in) const override;

 private:
  friend class Canvas;
  const Canvas* DrivingCanvas() const;  // a root overlay canvas on this object, which lays it out
  void Sync() const;          // adopts Transform moves, then places the Transform
  void SyncFromTop() const;   // Sync down the chain of rects from the topmost to this one
  void Place() const;         // writes the Transform local position from the layout
  Vector2 parentSize() const;
  Vector2 AnchorReference() const;  // in the parent's local space
  void Relayout();            // Place this and the subtree after a change

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  mutable Vector2 anchoredPosition_{0.0f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  mutable Vector2 placed_{0.0f};  // the local x, y we last wrote
  mutable bool hasPlaced_ = false;
  ComponentCache<RectTransform> parentRect_;
  ComponentCache<Canvas> ownCanvas_;
};

}  // namespace rr
