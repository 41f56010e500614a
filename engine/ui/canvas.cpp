/*
 * Ties a tree of widgets to the screen or to a camera, and supplies the scale, camera and draw
 * order that layout and hit tests ask for. Enabling a canvas registers it with the world's event
 * system, which keeps the sorted list of roots that the static methods read. A nested canvas
 * defers to its outermost ancestor canvas for scale and event camera. The draw order is cached
 * against the world's hierarchy version, so repeated queries in an unchanged world cost no tree
 * walk.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace rr {

namespace {
const char* ModeName(RenderMode m) { return m == RenderMode::ScreenSpaceOverlay ? "ScreenSpaceOverlay" : "WorldSpace"; }

// Adds an object's own graphics before its children's, so a parent lies under them. An inactive
// object ends the walk for its whole subtree. The starting canvas skips the enabled test below,
// which is meant for canvases nested in it.
void CollectGraphics(const GameObject& g, std::vector<Graphic*>& out, bool isRoot) {
  if (!g.activeInHierarchy()) return;
  // A nested canvas that is switched off hides its part of the tree.
  if (!isRoot)
    if (const Canvas* nested = g.GetComponent<Canvas>(); nested && !nested->enabled()) return;
  for (const auto& c : g.components())
    if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->isActiveAndEnabled()) out.push_back(graphic);
  for (Transform* child : g.transform()->children()) CollectGraphics(*child->gameObject(), out, false);
}
}  // namespace

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
  // The result is unused: asking is what makes the event system exist.
  gameObject()->world().System<EventSystem>();
}

void Canvas::OnEnable() {
  gameObject()->world().System<EventSystem>().Register(this);
  if (RectTransform* rt = rectTransform()) rt->ForceUpdateRectTransforms();
}

void Canvas::OnDisable() {
  // Only looks the system up, so that switching a canvas off never creates one.
  if (EventSystem* es = gameObject()->world().FindSystem<EventSystem>()) es->Unregister(this);
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  // The loop does not stop at the first canvas found, so the outermost one wins; with none above,
  // the canvas is its own root.
  Canvas* root = const_cast<Canvas*>(this);
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  // Recurses once at most, because the root's own root is itself.
  if (root != this) return root->scaleFactor();
  if (renderMode == RenderMode::WorldSpace) return 1;
  if (scaleMode == ScaleMode::ConstantPixelSize)
    return std::isfinite(constantScaleFactor) && constantScaleFactor > 0 ? constantScaleFactor : 1;
  float reference = std::min(referenceResolution.x, referenceResolution.y);
  // A zero, negative or non-finite reference falls back to 1 instead of reaching the division.
  if (!std::isfinite(reference) || reference <= 0) return 1;
  // The shorter sides are compared, so turning the screen keeps the scale: 1280 x 720 and 720 x
  // 1280 both give 720 / 1440 = 0.5.
  return static_cast<float>(std::min(Screen::width(), Screen::height())) / reference;
}

Camera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (Camera* c = root->worldCamera.get()) return c;
  return Camera::main();
}

void Canvas::DriveRoot() const {
  Transform* t = transform();
  float s = scaleFactor();
  Vector3 centre(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0);
  // Each setter runs only on a difference, so a root already in place is not written again. On a
  // 1920 x 1080 screen the centre is (960, 540).
  if (t->position() != centre) t->SetPosition(centre);
  if (t->rotation() != Quat::identity) t->SetRotation(Quat::identity);
  if (t->localScale() != Vector3(s)) t->SetLocalScale(Vector3(s));
}

const std::vector<Graphic*>& Canvas::GraphicsInDrawOrder() const {
  const std::uint64_t version = gameObject()->world().hierarchyVersion();
  if (drawOrderVersion_ != version) {
    drawOrder_.clear();
    CollectGraphics(*gameObject(), drawOrder_, true);
    drawOrderVersion_ = version;
  }
  return drawOrder_;
}

const std::vector<Canvas*>& Canvas::SortedCanvases() {
  static const std::vector<Canvas*> none;
  World* w = World::CurrentOrNull();
  EventSystem* es = w ? w->FindSystem<EventSystem>() : nullptr;
  return es ? es->SortedCanvases() : none;
}

void Canvas::ForceUpdateCanvases() {
  const std::vector<Canvas*>& canvases = SortedCanvases();
  // Walked by index with the size read each time: if layout causes this same list to be refilled,
  // an iterator could be left dangling.
  for (std::size_t i = 0; i < canvases.size(); ++i)
    if (RectTransform* rt = canvases[i]->rectTransform()) rt->ForceUpdateRectTransforms();
}

void Canvas::Describe(Inspector& in) const {
  in.Field("enabled", enabled());
  in.Enum("renderMode", ModeName(renderMode));
  in.Field("sortingOrder", sortingOrder);
  if (renderMode == RenderMode::ScreenSpaceOverlay) {
    in.Enum("scaleMode", scaleMode == ScaleMode::ScaleWithScreenSize ? "ScaleWithScreenSize" : "ConstantPixelSize");
    in.Field("referenceResolution", referenceResolution);
  }
  in.Field("scaleFactor", scaleFactor());
  in.Field("receivesPointerHits", receivesPointerHits);
  if (renderMode == RenderMode::WorldSpace) {
    in.Field("worldCamera", worldCamera);
    in.Field("faceCamera", facing.faceCamera);
    if (facing.faceCamera) {
      in.Field("minPixelHeight", facing.minPixelHeight);
      in.Field("maxPixelHeight", facing.maxPixelHeight);
      in.Field("fadeStart", facing.fadeStart);
      in.Field("fadeEnd", facing.fadeEnd);
      in.Field("hideNearer", facing.hideNearer);
    }
  }
}

}  // namespace rr
