/*
 * Keeps one set of widgets per on-screen banner view in step with the ads SDK. Sync first drops
 * the entries of views that are gone, then walks the SDK's banners: it hides, builds or places
 * each one's widgets, matched by serial. Build makes the widgets under a shared canvas that Canvas
 * creates when needed, and Place sets their position and size anew on every Sync in which the
 * banner is on screen. Caption and unit text are set in Build alone, so they stay as they were
 * when the widgets were made.
 */
#include "runtime/test_banner_overlay.h"

#include <algorithm>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "sdk/mobile_ads_sdk.h"

namespace rr {
namespace {

// The banner's anchor and pivot on the screen.
Vector2 AnchorOf(AdPosition p) {
  // Anchors run from 0 to 1 with y up, so 1 is the top edge. The same point serves as pivot, which
  // keeps the banner inside the screen edge it touches.
  switch (p) {
    case AdPosition::Top: return {0.5f, 1};
    case AdPosition::Bottom: return {0.5f, 0};
    case AdPosition::TopLeft: return {0, 1};
    case AdPosition::TopRight: return {1, 1};
    case AdPosition::BottomLeft: return {0, 0};
    case AdPosition::BottomRight: return {1, 0};
    case AdPosition::Center: return {0.5f, 0.5f};
  }
  // A value outside the cases above lands at the top centre.
  return {0.5f, 1};
}

std::string Caption(const BannerInfo& b) {
  if (b.size.adaptive) return "Test Ad: Adaptive banner";
  const std::string size = std::to_string(b.size.width) + " x " + std::to_string(b.size.height);
  return b.size == AdSize::MediumRectangle ? "Test Ad: Medium rectangle " + size : "Test Ad: Banner " + size;
}

Text* Label(RectTransform* parent, const char* name, const std::string& text, int fontSize, Color color) {
  RectTransform* r = RectTransform::Create(name, parent);
  r->Stretch();
  auto* t = r->gameObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->raycastTarget = false;
  return t;
}

}  // namespace

GameObject* TestBannerOverlay::Canvas() {
  // The reference turns null if the canvas is destroyed, and the next Build then makes a new one.
  if (GameObject* c = canvas_.get()) return c;
  RectTransform* root = RectTransform::Create("TestBannerOverlay");
  DontDestroyOnLoad(root->gameObject());
  // The rr:: is needed because inside this class the plain name Canvas finds the member function.
  auto* canvas = root->gameObject()->AddComponent<rr::Canvas>();
  canvas->sortingOrder = kSortingOrder;
  canvas->receivesPointerHits = false;
  canvas_ = root->gameObject();
  return root->gameObject();
}

GameObject* TestBannerOverlay::Build(const BannerInfo& banner) {
  World::BuildScope scope(world_);
  RectTransform* root = RectTransform::Create(banner.size.adaptive ? "AdaptiveBanner" : "Banner",
                                              Canvas()->GetComponent<RectTransform>());
  auto* sheet = root->gameObject()->AddComponent<Image>();
  sheet->color = Color(0.96f, 0.96f, 0.9f, 1);
  // The banner's images and labels all refuse raycasts, and its canvas takes no pointer hits, so
  // taps reach the game below.
  sheet->raycastTarget = false;
  // The badge test ads carry, then what the banner is and for which unit.
  RectTransform* badge = RectTransform::Create("Badge", root);
  badge->SetAnchors({0, 1}, {0, 1});
  badge->SetPivot({0, 1});
  badge->SetSizeDelta({90, 50});
  auto* badgeImage = badge->gameObject()->AddComponent<Image>();
  badgeImage->color = Color(0.95f, 0.7f, 0.1f, 1);
  badgeImage->raycastTarget = false;
  Label(badge, "Text", "Ad", 34, Color(0.1f, 0.1f, 0.1f, 1));
  RectTransform* body = RectTransform::Create("Body", root);
  body->Stretch();
  Label(body, "Label", Caption(banner), 48, Color(0.12f, 0.12f, 0.16f, 1));
  if (!banner.size.adaptive) {  // a strip has no room for a second line
    RectTransform* unit = RectTransform::Create("Unit", root);
    unit->SetAnchors({0, 0}, {1, 0.3f});
    Label(unit, "Text", banner.adUnitId, 30, Color(0.35f, 0.35f, 0.4f, 1));
  }
  return root->gameObject();
}

void TestBannerOverlay::Place(GameObject& root, const BannerInfo& banner) {
  auto* rect = root.GetComponent<RectTransform>();
  // Canvas units per screen pixel, and screen pixels per dp.
  const float scale = static_cast<float>(std::min(Screen::width(), Screen::height())) / Canvas::kReferenceHeight;
  // A dp is one pixel at 160 dpi, so a 320 dpi screen has 2 pixels per dp.
  const float pixelsPerDp = Screen::dpi() / 160.0f;
  // Here scale acts as screen pixels per canvas unit, so dividing by it gives canvas units per dp.
  // At 2 pixels per dp and a scale of 0.5 that is 4, and a banner 50 dp high becomes 200 units
  // high. A screen of size 0 falls back to 1 instead of dividing by zero.
  const float toCanvas = scale > 0 ? pixelsPerDp / scale : 1;
  const Vector2 at = AnchorOf(banner.position);
  const float height = static_cast<float>(banner.size.height) * toCanvas;
  if (banner.size.fullWidth) {
    // The anchors span the screen's width, so a width delta of 0 means exactly that width.
    rect->SetAnchors({0, at.y}, {1, at.y});
    rect->SetPivot({0.5f, at.y});
    rect->SetSizeDelta({0, height});
  } else {
    rect->SetAnchors(at, at);
    rect->SetPivot(at);
    rect->SetSizeDelta({static_cast<float>(banner.size.width) * toCanvas, height});
  }
  rect->SetAnchoredPosition({0, 0});
}

void TestBannerOverlay::Sync() {
  const MobileAdsSdk* sdk = world_.FindSystem<MobileAdsSdk>();
  // Widgets of views that are gone go; the others follow their view. Read in place: this runs
  // every frame.
  std::erase_if(shown_, [&](const Shown& s) {
    // Without an SDK nothing counts as live, so all the widgets are removed before the early
    // return below.
    bool live = false;
    if (sdk) sdk->ForEachBanner([&](const BannerInfo& b) { live = live || b.serial == s.serial; });
    if (!live)
      if (GameObject* g = s.root.get()) Destroy(g);
    // An entry whose widgets were destroyed elsewhere goes too; if its view is still on screen,
    // the loop below builds it again in this same call.
    return !live || !s.root;
  });
  if (!sdk) return;
  sdk->ForEachBanner([&](const BannerInfo& banner) {
    auto it = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) { return s.serial == banner.serial; });
    // A hidden banner keeps its widgets, switched off, so showing it again needs no rebuild. One
    // that has never been on screen gets none.
    if (!banner.onScreen()) {
      if (it != shown_.end())
        if (GameObject* g = it->root.get()) g->SetActive(false);
      return;
    }
    // The insert may move the vector's storage, so the iterator is taken from its result.
    if (it == shown_.end()) it = shown_.insert(shown_.end(), Shown{banner.serial, Build(banner)});
    GameObject* root = it->root.get();
    if (!root) return;
    Place(*root, banner);
    root->SetActive(true);
  });
}

}  // namespace rr
