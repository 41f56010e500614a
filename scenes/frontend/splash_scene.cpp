/*
 * Sets up the start scene: services first, then the attribution and the camera, then one canvas
 * with the backdrop, title, loading view and privacy panel. A single SplashScript on the canvas's
 * object ties the parts together: it holds the bar, the percent text and both panels, and the
 * privacy buttons call back into it. It has to exist before the panels are built, because their
 * builders write into it and bind listeners to it.
 */
#include "scenes/frontend/splash_scene.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/frontend/splash_script.h"
#include "scenes/common/ad_service.h"
#include "scenes/frontend/frontend_services.h"
#include "scenes/common/scene_widgets.h"

namespace rr {
namespace {

using namespace frontend;

GameObject* BuildLoadingScreen(Transform* top, SplashScript& splash) {
  RectTransform* screen = widgets::FullScreen("LoadingPanel", top);
  widgets::Label("Tagline", screen->transform(), {{0.5f, 0.5f}, {0, 60}, {2000, 120}}, "Steal it. Carry it home. Get rich.",
                 64, Color(1, 1, 1, 0.8f));
  widgets::Panel("BarBack", screen->transform(), {{0.5f, 0.5f}, {0, -250}, {1600, 70}}, kGrey);
  Image* bar = widgets::Panel("BarFill", screen->transform(), {{0.5f, 0.5f}, {0, -250}, {1600, 70}}, kGold);
  // The gold bar has the same place and size as the grey one behind it, and progress changes its
  // fill amount, not its width: 0.25 shows a quarter of the bar. It starts at 0 to match the "0%"
  // text.
  bar->type = ImageType::Filled;
  bar->SetFillAmount(0);
  splash.loadingBar = bar;
  splash.loadingText = widgets::Label("Percent", screen->transform(), {{0.5f, 0.5f}, {0, -360}, {600, 110}}, "0%", 64,
                                      Color::white());
  widgets::Label("Loading", screen->transform(), {{0.5f, 0.5f}, {0, -150}, {1000, 110}}, "LOADING", 64, kGold);
  return screen->gameObject();
}

GameObject* BuildPrivacyPanel(Transform* top, SplashScript& splash) {
  RectTransform* panel = widgets::FullScreen("PrivacyPanel", top);
  panel->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
  Image* box = widgets::Panel("Box", panel->transform(), {{0.5f, 0.5f}, {0, -120}, {1900, 800}}, kPanel);
  Transform* b = box->transform();
  widgets::Label("Title", b, {{0.5f, 1}, {0, -100}, {1600, 130}}, "YOUR PRIVACY", 88, kGold);
  Text* notice = widgets::Label("Notice", b, {{0.5f, 0.5f}, {0, 60}, {1700, 300}},
                                "We keep your progress on this device. Ads are shown by our ad partners, who may use "
                                "your device's advertising id. Tap ACCEPT to continue.",
                                56, Color::white());
  notice->wrap = true;
  Button* accept = widgets::MakeButton("AcceptBtn", b, {{0.5f, 0}, {300, 150}, {560, 170}}, "ACCEPT", kGreen, 72);
  // The listener holds a plain pointer to the script, so the script must live as long as the
  // button can be pressed. Both belong to the same canvas.
  accept->onClick.AddPersistentListener(&splash, [s = &splash] { s->OnAcceptPrivacy(); });
  Button* link = widgets::MakeButton("PolicyBtn", b, {{0.5f, 0}, {-300, 150}, {560, 170}}, "PRIVACY POLICY", kBlue, 56);
  const std::string url = layout::String(MainMenuData(), "privacyURL", "");
  // The address is captured by value, since the local string is gone once this function returns; a
  // reference would dangle by the time of the click.
  link->onClick.AddPersistentListener(&splash, [s = &splash, url] { s->OnPrivacyPolicyClicked(url); });
  return panel->gameObject();
}

}  // namespace

void BuildSplashScene() {
  BuildServices();
  BuildAttribution(layout::Member(MainMenuData(), "attribution"));
  BuildCamera();

  Canvas* canvas = widgets::ScreenCanvas("SplashCanvas");
  Transform* top = canvas->transform();
  // The backdrop is added before everything else on the canvas, so the title and panels are drawn
  // over it.
  widgets::FullScreen("Background", top)->gameObject()->AddComponent<Image>()->color = kBackdrop;
  widgets::Label("Title", top, {{0.5f, 0.5f}, {0, 380}, {2400, 300}}, "ROT RAID", 240, kGold);

  auto* splash = canvas->gameObject()->AddComponent<SplashScript>();
  splash->LoadingPanel = BuildLoadingScreen(top, *splash);
  // Built after the loading screen so that it lies on top of it when shown.
  splash->privacyPanel = BuildPrivacyPanel(top, *splash);
  // The panel is built complete and then hidden, so showing it later takes no more than switching
  // it on; the loading screen stays active from the start.
  splash->privacyPanel->SetActive(false);
}

}  // namespace rr
