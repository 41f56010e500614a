#pragma once
// The root of a group of screen widgets. A screen-overlay canvas covers the screen: it scales
// its widgets from a reference resolution by the screen's shorter side (2960 x 1440 at scale
// 1; 1920 x 1080 gives 0.75) and draws over the 3D view. A world-space canvas is a flat
// panel placed by its Transform, sized by its RectTransform, seen through a camera.
//
// Order, bottom to top: world-space canvases, then overlays; within each, ascending
// sortingOrder, then creation order; within a canvas, hierarchy order (a parent under its
// children, later siblings over earlier ones). Pointer hits test topmost first.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace rr {

class Camera;
class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas final : public Behaviour {
 public:
  static constexpr float kReferenceWidth = 2960;
  static constexpr float kReferenceHeight = 1440;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{kReferenceWidth, kReferenceHeight};
  float constantScaleFactor = 1;  // ConstantPixelSize
  Ref<Camera> worldCamera;        // world space: the camera that sees it; empty means Camera::main()
  bool receivesPointerHits = true;  // false: its widgets never take pointer events

  // World space: how a floating label (an item's name, a countdown) is drawn. A facing canvas
  // is turned square to the view about its own position, so it reads upright and unmirrored
  // from any side; its height on screen is kept between minPixelHeight and maxPixelHeight
  // (pixels of a 720-pixel-tall view; 0 for no bound) by scaling it about that position; it
  // fades out from fadeStart to fadeEnd metres from the camera (fadeEnd 0: never) and in over
  // the metre beyond hideNearer (0: never hidden). Drawing only: the transform is untouched.
  struct Facing {
    bool faceCamera = false;
    float minPixelHeight = 0, maxPixelHeight = 0;
    float fadeStart = 0, fadeEnd = 0;
    float hideNearer = 0;
  };
  Facing facing;

  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // Overlay: screen pixels per canvas unit. World space: 1.
  float scaleFactor() const;
  // The camera pointer events and screen rects use: none for an overlay.
  Camera* eventCamera() const;
  RectTransform* rectTransform() const;

  // The widgets of this canvas that draw (active and enabled), bottom first. Collected again
  // only after the world's hierarchy changed; valid until then (walk it by index when the loop
  // may change the hierarchy).
  const std::vector<Graphic*>& GraphicsInDrawOrder() const;
  // Every active, enabled root canvas of the current world, bottom first. Sorted again only
  // when the hierarchy, or a canvas's renderMode or sortingOrder, changed; the same validity.
  static const std::vector<Canvas*>& SortedCanvases();
  // Lays out every canvas for the current screen size (the event system does this each frame).
  static void ForceUpdateCanvases();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Describe(Inspector& in) const override;

 private:
  friend class RectTransform;
  void DriveRoot() const;  // overlay root: screen-sized, centred, scaled
  mutable std::vector<Graphic*> drawOrder_;
  mutable std::uint64_t drawOrderVersion_ = 0;  // the world's hierarchyVersion it was collected at
};

}  // namespace rr
