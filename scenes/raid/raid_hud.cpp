/*
 * Builds the raid's whole screen in one pass and returns pointers to the parts other code drives.
 * Widgets are created from back to front: touch area, play panel, settings, loading. Most places
 * in the play panel come from the layout data, with a built-in fallback beside each. Buttons reach
 * the game manager, the UI manager or the settings manager through listeners added here, so those
 * objects must exist before the wiring and outlive the buttons. Hiding comes last, once everything
 * is built and handed over.
 */
#include "scenes/raid/raid_hud.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/med_banner_manager.h"
#include "game/foundation/button_key_shortcut.h"
#include "game/foundation/fixed_joystick.h"
#include "game/foundation/pref_manager.h"
#include "game/raid/camera/camera_orbit_controller.h"
#include "game/raid/hud/settings_ui_manager.h"
#include "game/raid/hud/ui_manager.h"
#include "game/raid/hud/vantorra_game_manager.h"
#include "scenes/common/game_audio.h"
#include "scenes/common/scene_widgets.h"

namespace rr {

namespace {

using layout::Json;

// Colours go by kind of action, not by widget: kRewardColor also fills the ON state of the
// settings toggles and kAttackColor the HOME button, so a change here shows in several places.
const Color kAttackColor = Color::FromHex(0xD9482B);
const Color kActionColor = Color::FromHex(0x2E8BC0);
const Color kRewardColor = Color::FromHex(0x3FA34D);
const Color kPanelColor = Color(0.08f, 0.1f, 0.16f, 0.92f);
const Color kDimColor = Color(0, 0, 0, 0.55f);
const Color kHintColor = Color::FromHex(0xFFE27A);

// Anchor, position and size fall back separately, so an entry that gives just a position moves the
// widget and keeps its built-in anchor and size.
WidgetPlace Place(const Json& hud, const char* name, WidgetPlace fallback) {
  const Json& j = layout::Member(hud, name);
  return {layout::Vec2(j, "anchor", fallback.anchor), layout::Vec2(j, "position", fallback.position),
          layout::Vec2(j, "size", fallback.size)};
}

// The caller puts the leading space into what, as in " FREE"; the amount goes through the same
// formatter as the coin counter.
std::string RewardLabel(int coins, const char* what) {
  std::string label = "+";
  label += PrefManager::FormatCoins(coins);
  label += what;
  return label;
}

// Switches off the whole object, not just the component, so its children and the other components
// on it go too. Null is ignored.
void Hide(Component* c) {
  if (c) c->gameObject()->SetActive(false);
}

// The shortcut sits on the button's own object and lists that one button, so each key is tied to a
// single action.
void Shortcut(Button* button, KeyCode key) {
  auto* s = button->gameObject()->AddComponent<ButtonKeyShortcut>();
  s->key = key;
  s->buttons = {button};
}

// The on-screen stick, writing the "Horizontal" and "Vertical" axes.
void BuildJoystick(RectTransform* parent, const WidgetPlace& place) {
  // The stick is sized by one number, so the height in place.size has no effect.
  FixedJoystick* stick = FixedJoystick::Create(parent, place.size.x);
  GameObject* g = stick->gameObject();
  g->name = "Joystick";
  auto* rt = g->GetComponent<RectTransform>();
  // With both anchors on the same point, the position is a plain offset from that point of the
  // parent and the stick does not stretch with the screen.
  rt->SetAnchors(place.anchor, place.anchor);
  rt->SetAnchoredPosition(place.position);
}

// type is the key handed on in the toggle group and also names the label's object; label is the
// text on screen; button is the button's object name.
struct ToggleRow {
  const char* type;
  const char* label;
  const char* button;
};

// Both state icons are made at the same spot and left active; the returned group carries them so
// that its user can show the one that applies. Their texts are children, so ON and OFF appear and
// vanish with their icon. y is measured from the centre of the box.
SettingsUIManager::ToggleGroup BuildToggleRow(Transform* box, const ToggleRow& row, float y) {
  widgets::Label(std::string(row.type) + "Label", box, {{0.5f, 0.5f}, {-220, y}, {500, 130}}, row.label, 64,
                 Color::white(), TextAnchor::MiddleLeft);
  Button* button = widgets::MakeButton(row.button, box, {{0.5f, 0.5f}, {300, y}, {260, 130}}, "", Color(1, 1, 1, 0.15f));
  Image* on = widgets::Panel("onIcon", button->transform(), {{0.5f, 0.5f}, {0, 0}, {240, 110}}, kRewardColor);
  // The icon covers most of the button, so it must let touches through or the button would miss
  // its taps.
  on->raycastTarget = false;
  widgets::Label("Label", on->transform(), {{0.5f, 0.5f}, {0, 0}, {240, 110}}, "ON", 56, Color::white());
  Image* off = widgets::Panel("offIcon", button->transform(), {{0.5f, 0.5f}, {0, 0}, {240, 110}}, Color::FromHex(0x9A3B3B));
  off->raycastTarget = false;
  widgets::Label("Label", off->transform(), {{0.5f, 0.5f}, {0, 0}, {240, 110}}, "OFF", 56, Color::white());
  return {row.type, button, on->gameObject(), off->gameObject()};
}

}  // namespace

// The button listeners hold manager by reference, so it has to live as long as the HUD can be
// clicked.
RaidHud BuildRaidHud(const Json& root, VantorraGameManager& manager) {
  const Json& hud = layout::Member(root, "hud");
  const Json& rewards = layout::Member(root, "rewards");
  RaidHud out;

  Canvas* canvas = widgets::ScreenCanvas("HUD");
  Transform* top = canvas->transform();
  UiManager* ui = top->gameObject()->AddComponent<UiManager>();
  // Both rewards are set before the coin buttons are made, because the labels read them back from
  // ui. That keeps the amount shown equal to the amount stored.
  ui->freeCoinsReward = layout::Int(rewards, "freeCoins", 1000, 0, layout::kMaxCoins);
  ui->doubleCoinsReward = layout::Int(rewards, "doubleCoins", 150, 0, layout::kMaxCoins);
  out.ui = ui;

  // The camera's touch area lies under everything else, so buttons keep their touches.
  RectTransform* touch = widgets::FullScreen("OrbitCamera", top);
  auto* touchImage = touch->gameObject()->AddComponent<Image>();
  // A clear image draws nothing but gives the touch area a surface that can be hit.
  touchImage->color = Color::clear();
  auto* orbit = touch->gameObject()->AddComponent<CameraOrbitController>();
  orbit->SetEnabled(false);  // the run's start enables it
  out.orbit = orbit;

  // ---- In-run HUD ----
  RectTransform* play = widgets::FullScreen("GamePlayPanel", top);
  Transform* p = play->transform();
  ui->GamePlayPanel = play->gameObject();

  BuildJoystick(play, Place(hud, "Joystick", {{0, 0}, {400, 400}, {520, 520}}));

  Button* attack = widgets::MakeButton("AttackBtn", p, Place(hud, "AttackBtn", {{1, 0}, {-320, 320}, {320, 320}}), "HIT",
                                       kAttackColor, 80);
  attack->onClick.AddPersistentListener(&manager, [&manager] { manager.OnAttackButton(); });
  Shortcut(attack, KeyCode::Space);

  Button* pick = widgets::MakeButton("PickBtn", p, Place(hud, "PickBtn", {{1, 0}, {-700, 260}, {250, 250}}), "TAKE",
                                     kActionColor, 64);
  pick->onClick.AddPersistentListener(&manager, [&manager] { manager.OnInteractButtonPressed(); });
  Shortcut(pick, KeyCode::E);
  ui->PickBtn = pick;

  // Taking and buying end in the same manager call, which is not told which button was pressed.
  Button* buy = widgets::MakeButton("BuyBtn", p, Place(hud, "BuyBtn", {{1, 0}, {-700, 560}, {250, 170}}), "BUY",
                                    kRewardColor, 56);
  buy->onClick.AddPersistentListener(&manager, [&manager] { manager.OnInteractButtonPressed(); });
  ui->BuyBtn = buy;

  // The slots write its text ("Sell (1.2K)"); drawn in capitals like the other actions.
  Button* sell = widgets::MakeButton("SellBtn", p, Place(hud, "SellBtn", {{1, 0}, {-320, 700}, {250, 250}}), "SELL",
                                     kRewardColor, 56);
  widgets::LabelOf(sell)->allCaps = true;
  sell->onClick.AddPersistentListener(&manager, [&manager] { manager.OnSellItem(); });
  Shortcut(sell, KeyCode::Q);
  ui->SellBtn = sell;

  // Both unlock offers use this fallback place, so showing them together needs one moved in the
  // layout data.
  const WidgetPlace offer{{0.5f, 0}, {0, 260}, {560, 170}};
  // The two unlock buttons and BaseOpenBtn get no listener here; they are only handed to ui.
  ui->UnlockPlayerOnRewardBtn = widgets::MakeButton(
      "UnlockPlayerOnRewardBtn", p, Place(hud, "UnlockPlayerOnRewardBtn", offer), "UNLOCK", kRewardColor);
  ui->UnlockToolOnRewardBtn =
      widgets::MakeButton("UnlockToolOnRewardBtn", p, Place(hud, "UnlockToolOnRewardBtn", offer), "UNLOCK", kRewardColor);
  ui->BaseOpenBtn = widgets::MakeButton("BaseOpenBtn", p, Place(hud, "BaseOpenBtn", {{0.5f, 0}, {0, 470}, {560, 170}}),
                                        "OPEN BASE", kRewardColor);

  const WidgetPlace coinPlace = Place(hud, "CoinPanel", {{0.5f, 1}, {0, -110}, {560, 150}});
  Image* coins = widgets::Panel("CoinPanel", p, coinPlace, Color(0, 0, 0, 0.45f));
  // Turns an anchored position into an offset from the canvas centre. With the fallback anchor
  // (0.5, 1) and a reference height of 1080, the anchor part is (0, 540), and adding (0, -110)
  // gives (0, 430).
  out.coinCounter = (coinPlace.anchor - Vector2(0.5f)) * canvas->referenceResolution + coinPlace.position;
  coins->raycastTarget = false;
  Image* coinIcon = widgets::Panel("CoinIcon", coins->transform(), {{0, 0.5f}, {80, 0}, {110, 110}}, Color::FromHex(0xF2C230));
  coinIcon->sprite = "circle";
  coinIcon->raycastTarget = false;
  ui->CoinTxt = widgets::Label("CoinTxt", coins->transform(), {{0.5f, 0.5f}, {50, 0}, {400, 140}},
                               PrefManager::FormatCoins(PrefManager::Coins()), 80, Color::white());

  Button* freeCoins =
      widgets::MakeButton("FreeCoinsBtn", p, Place(hud, "FreeCoinsBtn", {{0, 1}, {260, -120}, {380, 150}}),
                          RewardLabel(ui->freeCoinsReward, " FREE"), kRewardColor, 52);
  freeCoins->attentionAnimation = true;
  freeCoins->onClick.AddPersistentListener(ui, [ui] { ui->GetFreeCoinsonReward(); });

  Button* doubleCoins =
      widgets::MakeButton("DoubleCoinsBtn", p, Place(hud, "DoubleCoinsBtn", {{0, 1}, {680, -120}, {380, 150}}),
                          RewardLabel(ui->doubleCoinsReward, " VIDEO"), kRewardColor, 52);
  doubleCoins->onClick.AddPersistentListener(ui, [ui] { ui->OnTap2xCoins(); });

  // The click is wired further down, once the settings manager exists.
  Button* settingsBtn = widgets::MakeButton(
      "SettingsBtn", p, Place(hud, "SettingsBtn", {{1, 1}, {-130, -130}, {170, 170}}), "II", Color(0, 0, 0, 0.5f), 72);
  Shortcut(settingsBtn, KeyCode::Escape);

  Text* campHint = widgets::Label("BaseCampTxt", p, Place(hud, "BaseCampTxt", {{0.5f, 0.5f}, {0, -400}, {1400, 120}}),
                                  "Take it to your base!", 72, kHintColor);
  Text* cashHint = widgets::Label("LowCashTxt", p, Place(hud, "LowCashTxt", {{0.5f, 0.5f}, {0, 180}, {1400, 120}}),
                                  "Not enough coins!", 72, kHintColor);
  ui->BaseCampTxt = campHint->gameObject();
  ui->LowCashTxt = cashHint->gameObject();

  // What became of a coin video, on a dark plate under the counter.
  Image* notice = widgets::Panel("VideoNoticeTxt", p, Place(hud, "VideoNoticeTxt", {{0.5f, 1}, {0, -420}, {1150, 130}}),
                                 Color(0.05f, 0.06f, 0.1f, 0.88f));
  notice->sprite = "plate";
  notice->raycastTarget = false;
  // The text goes on the plate's own object, so hiding the text takes the plate with it.
  auto* noticeText = notice->gameObject()->AddComponent<Text>();
  noticeText->fontSize = 60;
  noticeText->fontStyle = FontStyle::Bold;
  noticeText->color = kHintColor;
  noticeText->raycastTarget = false;
  ui->VideoNoticeTxt = noticeText;

  // ---- Settings, which is also the pause screen with restart and home ----
  auto* settingsObject = GameObject::Create("SettingsUIManager", top);
  // The manager lives on its own object beside the panel it controls, so hiding the panel does not
  // switch the manager off.
  SettingsUIManager* settings = settingsObject->AddComponent<SettingsUIManager>();
  settings->audioMixer = SharedGameAudio().mixer;
  out.settings = settings;
  settingsBtn->onClick.AddPersistentListener(settings, [settings] { settings->ToggleSettingsPanel(); });

  RectTransform* panel = widgets::FullScreen("SettingPanel", top);
  // Spread over the play panel, this image darkens the game and catches taps that would otherwise
  // reach the buttons beneath.
  auto* dim = panel->gameObject()->AddComponent<Image>();
  dim->color = kDimColor;
  Image* box = widgets::Panel("Box", panel->transform(), Place(hud, "SettingPanel", {{0.5f, 0.5f}, {0, 0}, {1300, 1100}}),
                              kPanelColor);
  Transform* b = box->transform();
  widgets::Label("Title", b, {{0.5f, 1}, {0, -100}, {900, 140}}, "SETTINGS", 88, Color::white());
  const ToggleRow rows[] = {{"Sound", "Sound", "SoundBtn"}, {"Music", "Music", "MusicBtn"},
                            {"Vibration", "Vibration", "VibrationBtn"}};
  // Rows step down from the centre of the box at 230, 60 and -110. Each is 130 high, which leaves
  // 40 units between them; a fourth would land at -280.
  float y = 230;
  for (const ToggleRow& row : rows) {
    settings->toggles.push_back(BuildToggleRow(b, row, y));
    y -= 170;
  }
  Button* restart = widgets::MakeButton("RestartBtn", b, {{0.5f, 0}, {-260, 140}, {440, 160}}, "RESTART", kActionColor);
  restart->onClick.AddPersistentListener(settings, [settings] { settings->OnTapRestart(); });
  Button* home = widgets::MakeButton("HomeBtn", b, {{0.5f, 0}, {260, 140}, {440, 160}}, "HOME", kAttackColor);
  // A tap on HOME reaches two objects: settings gets OnTapHome and ui gets ShowInter, registered
  // in that order.
  home->onClick.AddPersistentListener(settings, [settings] { settings->OnTapHome(); });
  home->onClick.AddPersistentListener(ui, [ui] { ui->ShowInter(); });
  Button* close = widgets::MakeButton("CloseSettingsBtn", b, {{1, 1}, {-90, -90}, {130, 130}}, "X", Color(1, 1, 1, 0.15f), 64);
  close->onClick.AddPersistentListener(settings, [settings] { settings->ToggleSettingsPanel(); });
  // Both managers point at the same panel, so when one shows or hides it the other sees the
  // change.
  settings->SettingPanel = panel->gameObject();
  ui->PausePanel = panel->gameObject();

  // ---- Loading, over everything ----
  RectTransform* loading = widgets::FullScreen("LoadingPanel", top);
  auto* loadingImage = loading->gameObject()->AddComponent<Image>();
  loadingImage->color = Color::FromHex(0x10131C);
  widgets::Label("LoadingTxt", loading->transform(), {{0.5f, 0.5f}, {0, 0}, {1200, 200}}, "Loading...", 96, Color::white());
  // The wait shows a medium rectangle; the play screens keep clear of banners.
  loading->gameObject()->AddComponent<MedBannerManager>()->MedBannerOnBottomLeft = true;
  ui->LoadingPanel = loading->gameObject();

  // Shown by stealing, slots and unlock pads when they have something to offer.
  Hide(pick);
  Hide(buy);
  Hide(sell);
  Hide(ui->UnlockPlayerOnRewardBtn.get());
  Hide(ui->UnlockToolOnRewardBtn.get());
  Hide(ui->BaseOpenBtn.get());
  Hide(campHint);
  Hide(cashHint);
  Hide(noticeText);
  // Panels go off by their root object. The widgets hidden one by one above keep their own off
  // state, so when the play panel comes on it shows the stick, HIT, the coins and the settings
  // button, but no offers or hints.
  panel->gameObject()->SetActive(false);
  loading->gameObject()->SetActive(false);
  play->gameObject()->SetActive(false);  // shown when the run starts
  return out;
}

}  // namespace rr
