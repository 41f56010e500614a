/*
 * Builds the whole checkpoint screen on one canvas and wires its widgets to a MainUIManager on the
 * same object. Widgets are created back to front: the play panel, the banners, the pause and
 * complete panels, then loading, so the order of the blocks decides what covers what. Places come
 * from the layout's "hud" section, with a fallback beside each use. The banners, modals and
 * loading panel start hidden. Pointers that other builders need, such as the play panel and the
 * cash text, go back in CheckpointHud.
 */
#include "scenes/checkpoint/checkpoint_hud.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads/med_banner_manager.h"
#include "game/checkpoint/main_ui_manager.h"
#include "game/foundation/button_key_shortcut.h"
#include "game/foundation/coin_counters.h"
#include "game/foundation/pref_manager.h"
#include "scenes/checkpoint/checkpoint_data.h"
#include "scenes/common/scene_names.h"
#include "scenes/common/scene_widgets.h"

namespace rr::checkpoint {

using layout::Json;

namespace {

// The three decision colours are shared: pass also tints the trust fill, RESUME and NEXT WORKER,
// while shower and police tint the two HOME buttons and the matching banners. Changing one
// recolours all of these.
const Color kPassColor = Color::FromHex(0x3FA34D);
const Color kShowerColor = Color::FromHex(0x2E8BC0);
const Color kPoliceColor = Color::FromHex(0xD9482B);
const Color kBar = Color(0, 0, 0, 0.5f);
const Color kPanelColor = Color(0.08f, 0.1f, 0.16f, 0.94f);
const Color kDimColor = Color(0, 0, 0, 0.6f);
const Color kGold = Color::FromHex(0xF2C230);

// The shortcut component sits on the button's own object and lists just that button. Escape, which
// serves two buttons, is set up by hand in BuildCheckpointHud.
void Shortcut(Button* button, KeyCode key) {
  auto* s = button->gameObject()->AddComponent<ButtonKeyShortcut>();
  s->key = key;
  s->buttons = {button};
}

// The listener holds a Ref and tests it on each click, so a click after the target has gone does
// nothing.
void HideOnClick(Button* button, GameObject* what) {
  Ref<GameObject> target = what;
  button->onClick.AddPersistentListener([target] {
    if (GameObject* g = target.get()) g->SetActive(false);
  });
}

// A banner with a coloured stripe, a headline, a line and an OK that closes it; hidden.
GameObject* Banner(const std::string& name, Transform* top, const WidgetPlace& place, Color stripe, const std::string& headline,
                   const std::string& line, Text** lineOut = nullptr) {
  Image* box = widgets::Panel(name, top, place, kPanelColor);
  // The inner layout follows the banner's width but assumes fixed margins. At 1320 wide the texts
  // span 70 to 1090 and the OK button 1100 to 1290, so the text stops 10 short of the button.
  const Vector2 s = place.size;
  Image* band = widgets::Panel("Stripe", box->transform(), {{0, 0.5f}, {20, 0}, {40, s.y}}, stripe);
  band->raycastTarget = false;
  widgets::Label("Headline", box->transform(), {{0, 1}, {(s.x - 300) * 0.5f + 70, -55}, {s.x - 300, 90}}, headline, 64, stripe,
                 TextAnchor::MiddleLeft);
  Text* text = widgets::Label("Line", box->transform(), {{0, 0}, {(s.x - 300) * 0.5f + 70, 65}, {s.x - 300, 120}}, line, 46,
                              Color::white(), TextAnchor::MiddleLeft);
  Button* ok = widgets::MakeButton("OkBtn", box->transform(), {{1, 0.5f}, {-125, 0}, {190, 140}}, "OK", stripe, 60);
  HideOnClick(ok, box->gameObject());
  // Hidden only from here on by SetActive; the caller shows it again through the returned object,
  // and the OK button hides it.
  box->gameObject()->SetActive(false);
  // Only a caller that rewrites the line later passes lineOut; the others leave it null.
  if (lineOut) *lineOut = text;
  return box->gameObject();
}

// The ad banners of a resting screen: the adaptive one on top, the medium one bottom left,
// clear of the centred box.
void Banners(GameObject& panel) {
  auto* ads = panel.AddComponent<MedBannerManager>();
  ads->AdaptiveBannerOnTop = true;
  ads->MedBannerOnBottomLeft = true;
}

// A full-screen dim with a box in the middle; returns the box.
Transform* Modal(const std::string& name, Transform* top, Vector2 boxSize, const std::string& title, GameObject** panelOut) {
  // The dim is the parent of the box, so switching the panel handed back in panelOut shows or
  // hides both. Widgets go into the returned box, whose centre and edges their anchors refer to.
  RectTransform* panel = widgets::FullScreen(name, top);
  panel->gameObject()->AddComponent<Image>()->color = kDimColor;
  Image* box = widgets::Panel("Box", panel->transform(), {{0.5f, 0.5f}, {0, 0}, boxSize}, Color(0.08f, 0.1f, 0.16f, 1));
  widgets::Label("Title", box->transform(), {{0.5f, 1}, {0, -110}, {boxSize.x - 100, 140}}, title, 96, kGold);
  *panelOut = panel->gameObject();
  return box->transform();
}

// Fills in out.factoryCash and out.trust, which later code updates; the coin text is not handed
// out because it registers itself with CoinCounters.
void TopBar(const Json& hud, Transform* p, CheckpointHud& out) {
  Image* cash = widgets::Panel("FactoryCashPanel", p, HudPlace(hud, "FactoryCash", {{0.5f, 1}, {0, -95}, {980, 150}}), kBar);
  // Decorative panels give up raycasts so that a tap on the bar reaches what lies behind it.
  cash->raycastTarget = false;
  out.factoryCash = widgets::Label("TotalCashTxt", cash->transform(), {{0.5f, 0.5f}, {0, 0}, {940, 140}}, "Factory Cash: 0", 76,
                                   Color::white());

  Image* coins = widgets::Panel("CoinPanel", p, HudPlace(hud, "CoinPanel", {{0, 1}, {300, -95}, {520, 150}}), kBar);
  coins->raycastTarget = false;
  Image* icon = widgets::Panel("CoinIcon", coins->transform(), {{0, 0.5f}, {80, 0}, {110, 110}}, kGold);
  icon->sprite = "circle";
  icon->raycastTarget = false;
  // The label starts from the stored balance, so it reads right before the first coin change is
  // announced.
  Text* coinText = widgets::Label("CoinTxt", coins->transform(), {{0.5f, 0.5f}, {50, 0}, {380, 140}},
                                  PrefManager::FormatCoins(PrefManager::Coins()), 76, Color::white());
  // The counter callback holds the label through a Ref, so an update that comes after the label
  // has gone is ignored.
  CoinCounters::Register(*coinText, [label = Ref<Text>(coinText)](const std::string& t) {
    if (Text* l = label.get()) l->text = t;
  });

  const WidgetPlace meter = HudPlace(hud, "TrustMeter", {{1, 1}, {-680, -95}, {700, 150}});
  Image* box = widgets::Panel("TrustPanel", p, meter, kBar);
  box->raycastTarget = false;
  widgets::Label("TrustLabel", box->transform(), {{0, 0.5f}, {115, 0}, {200, 120}}, "TRUST", 52, Color::white());
  // The track follows the panel's width, from 240 after the left edge to 40 before the right. At
  // 700 wide it is 420 long, centred at 450, and so spans 240 to 660, clear of the label that ends
  // at 215.
  RectTransform* track = widgets::Widget("TrustSlider", box->transform(), {{0, 0.5f}, {230 + (meter.size.x - 260) * 0.5f, 0},
                                                                          {meter.size.x - 280, 56}});
  Image* trackImage = track->gameObject()->AddComponent<Image>();
  trackImage->color = Color(1, 1, 1, 0.18f);
  trackImage->raycastTarget = false;
  // The fill is a child stretched over the track; the slider sizes it through fillRect.
  RectTransform* fill = widgets::FullScreen("Fill", track->transform());
  Image* fillImage = fill->gameObject()->AddComponent<Image>();
  fillImage->color = kPassColor;
  fillImage->raycastTarget = false;
  out.trust = track->gameObject()->AddComponent<Slider>();
  out.trust->interactable = false;  // a meter, not a control
  out.trust->fillRect = fill;
  // Set after fillRect is assigned, so the starting value has a fill to act on.
  out.trust->SetValue(1);
}

}  // namespace

// Fallback places apply entry by entry, so a layout without a "hud" section still gives a complete
// screen. The caller gets raw pointers into the scene; the objects belong to the canvas hierarchy.
CheckpointHud BuildCheckpointHud(const Json& root) {
  const Json& hud = layout::Member(root, "hud");
  CheckpointHud out;
  out.canvas = widgets::ScreenCanvas("HUD");
  Transform* top = out.canvas->transform();
  MainUIManager* ui = top->gameObject()->AddComponent<MainUIManager>();
  out.ui = ui;

  // ---- In play ----
  RectTransform* play = widgets::FullScreen("GamePlayPanel", top);
  Transform* p = play->transform();
  ui->GamePlayPanel = play->gameObject();
  out.play = p;
  TopBar(hud, p, out);

  Button* pause = widgets::MakeButton("PauseBtn", p, HudPlace(hud, "PauseBtn", {{1, 1}, {-130, -110}, {180, 180}}), "II", kBar, 76);
  pause->onClick.AddPersistentListener(ui, [ui] { ui->OnTapTogglePause(true); });

  // One row per decision. The name is both the widget's name and its key in the "hud" section, and
  // field is the MainUIManager member that receives the button, so a new decision needs a row here
  // and a member there.
  struct Decision {
    const char* name;
    const char* label;
    Color color;
    KeyCode key;
    Ref<Button> MainUIManager::*field;
  } decisions[] = {{"letPassButton", "LET PASS", kPassColor, KeyCode::L, &MainUIManager::letPassButton},
                   {"ShowerButton", "SHOWER", kShowerColor, KeyCode::S, &MainUIManager::ShowerButton},
                   {"policeButton", "POLICE", kPoliceColor, KeyCode::P, &MainUIManager::policeButton}};
  for (const Decision& d : decisions) {
    // The three share one fallback place, so each needs its own "hud" entry to stand apart from
    // the others.
    Button* b = widgets::MakeButton(d.name, p, HudPlace(hud, d.name, {{1, 0}, {-230, 160}, {420, 210}}), d.label, d.color, 72);
    // Decisions start disabled, and nothing in this builder enables them; that is left to whoever
    // uses the manager's button fields.
    b->interactable = false;
    Shortcut(b, d.key);
    ui->*d.field = b;
  }

  // The hand scanner: a press on a worker searches it; the button says how.
  out.scannerUI = Banner("ScannerUI", p, HudPlace(hud, "ScannerUI", {{0.5f, 0}, {330, 440}, {1000, 140}}),
                         Color::FromHex(0x7FD4FF), "", "");
  // The scan prompt has a single line, so the shared banner's headline is switched off and the
  // line is moved to the middle: 70 is half the fallback height of 140. A layout that changes the
  // height needs this number changed too.
  if (Transform* headline = out.scannerUI->transform()->Find("Headline")) headline->gameObject()->SetActive(false);
  if (Transform* line = out.scannerUI->transform()->Find("Line")) {
    auto* rt = line->gameObject()->GetComponent<RectTransform>();
    rt->SetAnchoredPosition({rt->anchoredPosition().x, 70});
    line->gameObject()->GetComponent<Text>()->fontSize = 56;
  }
  Button* scan = widgets::MakeButton("ScannerButton", p, HudPlace(hud, "ScannerButton", {{1, 0}, {-230, 420}, {420, 150}}),
                                     "SCAN", Color::FromHex(0x4A5A70), 60);
  ui->ScannerButton = scan;
  // Inside this listener ui means the banner's object, hiding the manager of the same name. The
  // prompt is written on every press, so it replaces whatever text the line held before.
  scan->onClick.AddPersistentListener([ui = Ref<GameObject>(out.scannerUI)] {
    if (GameObject* g = ui.get()) {
      g->SetActive(true);
      if (auto* line = g->transform()->Find("Line")) line->gameObject()->GetComponent<Text>()->text = "Tap a worker to scan for hidden loot";
    }
  });

  // ---- Banners (shown by the worker and the keypad, closed by their OK) ----
  const WidgetPlace info = HudPlace(hud, "InfoPanel", {{0.5f, 1}, {330, -330}, {1320, 230}});
  // Info and warning have separate places so that both can be read at once. By the fallbacks, info
  // spans 215 to 445 below the top edge and warning 475 to 705. Banners of the same kind share a
  // place and cover one another if shown together.
  const WidgetPlace warning = HudPlace(hud, "WarningPanel", {{0.5f, 1}, {330, -590}, {1320, 230}});
  ui->EnterSalaryPanel = Banner("EnterSalaryPanel", top, info, kPassColor, "PAY THE WORKER",
                                "Honest goods. Key in a salary and a bonus, then LET PASS.");
  ui->SuspiciousActivityPanel = Banner("SuspiciousActivityPanel", top, info, kPoliceColor, "SUSPICIOUS GOODS!",
                                       "Call the POLICE, or pay and let the thief go.");
  ui->EmptyHandedPanel = Banner("EmptyHandedPanel", top, info, kShowerColor, "EMPTY-HANDED",
                                "Nothing to hand over. Send the worker to the SHOWER.");
  // The one banner whose line is handed out: out.lowCashText goes to the keypad, which can then
  // replace this default wording.
  ui->LowCashPanel = Banner("LowCashPanel", top, warning, kGold, "LOW FACTORY CASH", "Not enough factory cash!", &out.lowCashText);
  ui->MaxSalaryWarningPanel = Banner("MaxSalaryWarningPanel", top, warning, kGold, "SALARY TOO HIGH",
                                     "A salary is at most 30% of the goods' price.");

  // ---- Pause ----
  GameObject* pausePanel = nullptr;
  Transform* pb = Modal("PausePanel", top, {1200, 760}, "PAUSED", &pausePanel);
  Button* resume = widgets::MakeButton("ResumeBtn", pb, {{0.5f, 0.5f}, {0, 20}, {640, 170}}, "RESUME", kPassColor, 72);
  resume->onClick.AddPersistentListener(ui, [ui] { ui->OnTapTogglePause(false); });
  // One key for both: whichever of the two is on screen.
  auto* escape = top->gameObject()->AddComponent<ButtonKeyShortcut>();
  // This shortcut sits on the canvas object, which is not switched off with the play or pause
  // panel.
  escape->key = KeyCode::Escape;
  escape->buttons = {pause, resume};
  Button* home = widgets::MakeButton("HomeBtn", pb, {{0.5f, 0.5f}, {0, -200}, {640, 170}}, "HOME", kPoliceColor, 72);
  home->onClick.AddPersistentListener(ui, [ui] { ui->OnTapHome(kMainMenuSceneIndex); });
  // The manager gets the outer panel, not the box, so that its switching takes the dim along.
  ui->PausePanel = pausePanel;
  Banners(*pausePanel);  // the pause itself asks for the interstitial
  pausePanel->SetActive(false);

  // ---- The end of the visit ----
  GameObject* completePanel = nullptr;
  Transform* cb = Modal("CompletePanel", top, {1400, 900}, "SHIFT COMPLETE", &completePanel);
  widgets::Label("CashLabel", cb, {{0.5f, 0.5f}, {0, 140}, {1000, 100}}, "FACTORY CASH", 60, Color::white());
  ui->CompleteCoinsTxt = widgets::Label("CompleteCoinsTxt", cb, {{0.5f, 0.5f}, {0, 20}, {1000, 160}}, "0", 130, kGold);
  // The two buttons are 520 wide and centred 300 either side of the middle, which leaves 80
  // between them.
  Button* next = widgets::MakeButton("NextWorkerBtn", cb, {{0.5f, 0}, {-300, 150}, {520, 170}}, "NEXT WORKER", kPassColor, 64);
  // OnTapHome takes the scene to go to, so passing the checkpoint's own index starts this scene
  // afresh for the next worker.
  next->onClick.AddPersistentListener(ui, [ui] { ui->OnTapHome(kCheckpointSceneIndex); });
  Button* homeDone = widgets::MakeButton("CompleteHomeBtn", cb, {{0.5f, 0}, {300, 150}, {520, 170}}, "HOME", kShowerColor, 64);
  homeDone->onClick.AddPersistentListener(ui, [ui] { ui->OnTapHome(kMainMenuSceneIndex); });
  // N is bound to this button alone; the HOME button beside it has no key.
  Shortcut(next, KeyCode::N);
  ui->CompletePanel = completePanel;
  Banners(*completePanel);
  completePanel->SetActive(false);

  // ---- Loading, over everything ----
  RectTransform* loading = widgets::FullScreen("LoadingPanel", top);
  // An opaque colour, unlike the modals' dim, so nothing of the scene shows through.
  loading->gameObject()->AddComponent<Image>()->color = Color::FromHex(0x10131C);
  widgets::Label("LoadingTxt", loading->transform(), {{0.5f, 0.5f}, {0, 0}, {1200, 200}}, "Loading...", 96, Color::white());
  ui->LoadingPanel = loading->gameObject();
  loading->gameObject()->SetActive(false);

  // One flying coin: a round gold image on the HUD, shown by the coin effect.
  out.coin = {"Coin", [](GameObject& g) {
                auto* rt = g.AddComponent<RectTransform>();
                rt->SetSizeDelta({84, 84});
                auto* image = g.AddComponent<Image>();
                image->sprite = "circle";
                image->color = kGold;
                // A coin in flight must not swallow taps meant for the buttons it passes over.
                image->raycastTarget = false;
              }};
  return out;
}

}  // namespace rr::checkpoint
