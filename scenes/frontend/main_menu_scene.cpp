/*
 * Builds the whole main menu in code: a camera and sun, one canvas with the home page and its
 * panels, and a second canvas for the coin balance. BuildMainMenuScene creates the MainMenuManager
 * first; the builders then make their widgets, store the objects in its fields and wire clicks to
 * its methods, so layout lives here and behaviour in the managers. The data from MainMenuData
 * supplies the choices, characters, rewards, wheel prizes and loading time. Listeners hold raw
 * pointers to the manager or the selection component, which is also passed as the listener's
 * owner.
 */
#include "scenes/frontend/main_menu_scene.h"

#include <charconv>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_synthesizer.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/prefab.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/foundation/button_key_shortcut.h"
#include "game/foundation/cash_coin_spawner.h"
#include "game/foundation/pref_manager.h"
#include "game/foundation/selected_character.h"
#include "game/foundation/synthesized_music.h"
#include "game/frontend/daily_reward_ui_manager.h"
#include "game/frontend/home_badges.h"
#include "game/ads/med_banner_manager.h"
#include "game/frontend/main_menu_manager.h"
#include "game/frontend/mode_manager.h"
#include "game/frontend/panel_companion.h"
#include "game/frontend/player_selection_ui_manager.h"
#include "game/frontend/reward_slot.h"
#include "game/frontend/setting_panel.h"
#include "game/frontend/turntable.h"
#include "game/frontend/wheel_spin_manager.h"
#include "scenes/frontend/frontend_services.h"
#include "scenes/frontend/menu_widgets.h"
#include "scenes/common/game_audio.h"
#include "scenes/common/rig_look.h"

namespace rr {
namespace {

using namespace frontend;
using layout::Json;

// The shortcut sits on the button's own object and lists that one button. The same key is bound in
// several places: Escape opens the exit panel from home and goes back or closes in the other
// panels, so a panel added without its own Escape binding has no key for leaving it.
void Shortcut(Button* button, KeyCode key) {
  auto* s = button->gameObject()->AddComponent<ButtonKeyShortcut>();
  s->key = key;
  s->buttons = {button};
}

// Buttons wired in the scene call the menu through this handle, so a click after the menu is
// gone does nothing.
template <class F>
void OnClick(Button* button, MainMenuManager* menu, F action) {
  button->onClick.AddPersistentListener(menu, [menu, action] { action(*menu); });
}

// Lays out the home page and stores it in the menu. PLAY leads to the mode choice rather than
// straight into a scene; the scene switch is started from the raiders panel.
void BuildHome(Transform* top, MainMenuManager& menu) {
  RectTransform* home = widgets::FullScreen("MainMenuPanel", top);
  menu.MainMenuPanel = home->gameObject();
  Transform* h = home->transform();
  widgets::Label("Title", h, {{0.5f, 1}, {0, -230}, {2200, 280}}, "ROT RAID", 230, kGold);
  Button* play = widgets::MakeButton("PlayBtn", h, {{0.5f, 0.5f}, {0, 40}, {900, 260}}, "PLAY", kGreen, 130);
  OnClick(play, &menu, [](MainMenuManager& m) { m.ShowModeSelectionPanel(); });
  Shortcut(play, KeyCode::Return);

  struct Row {
    const char* name;
    const char* label;
    Color color;
  } rows[] = {{"DailyRewardBtn", "DAILY\nREWARD", kBlue}, {"SpinBtn", "LUCKY\nWHEEL", Color::FromHex(0x9B3FD9)},
              {"FreeCoinsBtn", "+100\nFREE COINS", Color::FromHex(0xE07A2B)}, {"SettingsBtn", "SETTINGS", kGrey},
              {"ExitBtn", "EXIT", kRed}};
  std::vector<Button*> buttons;
  // The middle button sits at 0 and the others step by 520: x is -1040, -520, 0, 520 and 1040,
  // leaving 60 units between buttons 460 wide. The listeners below pick buttons by index, so
  // reordering the rows means reordering them too.
  for (int i = 0; i < 5; ++i)
    buttons.push_back(widgets::MakeButton(rows[i].name, h, {{0.5f, 0}, {(i - 2) * 520.0f, 250}, {460, 240}},
                                          rows[i].label, rows[i].color, 60));
  OnClick(buttons[0], &menu, [](MainMenuManager& m) { m.OnTapRewardBtn(true); });
  OnClick(buttons[1], &menu, [](MainMenuManager& m) { m.OnTapSpinBtn(true); });
  OnClick(buttons[2], &menu, [](MainMenuManager& m) { m.GetFreeCoins(); });
  OnClick(buttons[3], &menu, [](MainMenuManager& m) { m.OnTapSettingBtn(); });
  OnClick(buttons[4], &menu, [](MainMenuManager& m) { m.ShowExitPanel(); });
  Shortcut(buttons[4], KeyCode::Escape);

  auto* badges = home->gameObject()->AddComponent<HomeBadges>();
  // The badges hang on the daily reward and wheel buttons, again found by their index in the rows.
  badges->dailyRewardBadge = Badge(buttons[0]);
  badges->wheelBadge = Badge(buttons[1]);
}

// A panel of choice cards from data: each stores its value through select, some behind a lock.
void BuildChoices(Transform* top, MainMenuManager& menu, const char* name, const char* title, const Json& choices,
                  const char* valueKey, void (MainMenuManager::*select)(const std::string&), bool backHome,
                  Ref<GameObject>& slot) {
  // TitledPanel gives two things: the box that cards are placed in, and through this pointer the
  // whole panel, which goes into slot. Passing slot by reference lets one builder fill the mode,
  // theme and weather fields of the menu.
  GameObject* panel = nullptr;
  Transform* box = TitledPanel(name, top, title, {2600, 1150}, &panel);
  slot = panel;
  const int count = static_cast<int>(choices.size());
  // Up to two cards are 900 wide, more are 720. Three cards with their gaps take 2280 of the box's
  // 2600 units.
  const float width = count > 2 ? 720 : 900, gap = 60;
  for (int i = 0; i < count; ++i) {
    const Json& c = choices[i];
    // Centres the row on the box whatever the count. Three cards step by 780 and stand at -780, 0
    // and 780; two step by 960 and stand at -480 and 480.
    const float x = (i - (count - 1) * 0.5f) * (width + gap);
    Button* card = Card(layout::String(c, "label", "CHOICE") + "Btn", box, {{0.5f, 0.5f}, {x, -70}, {width, 700}},
                        layout::String(c, "label", "?"), layout::String(c, "blurb", ""),
                        layout::Colour(c, "color", kBlue));
    // Copied into the listener, so the click does not depend on the loop's variables. The key
    // differs by panel: modes store under "mode", themes and weathers under "value".
    const std::string value = layout::String(c, valueKey, "");
    card->onClick.AddPersistentListener(&menu, [m = &menu, select, value] { (m->*select)(value); });
    const std::string key = layout::String(c, "lockKey", "");
    // A card without a "lockKey" stays open. With one, the number of videos defaults to 3 and its
    // allowed range starts at 0.
    if (!key.empty()) Lock(card, key, layout::Int(c, "requiredVideos", 3, 0, layout::kMaxVideos));
  }
  Button* back = BackButton(box);
  // The mode panel is the first step after home, so its way back is the home page; the later
  // panels use the menu's general back step.
  if (backHome)
    OnClick(back, &menu, [](MainMenuManager& m) { m.ShowMainMenuPanel(); });
  else
    OnClick(back, &menu, [](MainMenuManager& m) { m.OnTapBack(); });
  Shortcut(back, KeyCode::Escape);
}

// Each character stands on a turning stand in front of the camera; only the browsed one shows.
GameObject* BuildStand(const Json& character, int index, float speed, Transform* stage) {
  // Makes one stand: a turntable root with the disc and the rig as children, so both turn
  // together. The index only names the object; the order in the selection list comes from the
  // caller.
  GameObject* stand = GameObject::Create("Character" + std::to_string(index), stage);
  // All stands share this spot, right of the panel's box, which is why just one may be visible at
  // a time.
  stand->transform()->SetPosition({1.9f, 0, 0});
  auto* table = stand->AddComponent<Turntable>();
  table->degreesPerSecond = speed;
  GameObject* disc = GameObject::Create("Stand", stand->transform());
  disc->transform()->SetLocalScale({1.6f, 0.12f, 1.6f});
  disc->transform()->SetLocalPosition({0, -0.06f, 0});
  auto* look = disc->AddComponent<MeshRenderer>();
  look->primitive = PrimitiveType::Cylinder;
  look->color = Color::FromHex(0x39425C);
  GameObject* body = GameObject::Create("Rig", stand->transform());
  // Half a turn relative to the stand, towards the camera side at negative z.
  body->transform()->SetLocalRotation(Euler(0, 180, 0));
  BuildRigLook(*body, layout::Member(character, "rig"), 1.8f);
  return stand;
}

// Builds the character browser: a box of texts and buttons on the canvas, and the stands as world
// objects beside it. PlayerSelectionUIManager receives the lists, texts and buttons, and the
// arrows drive it.
void BuildPlayerPanel(Transform* top, MainMenuManager& menu, const Json& data) {
  RectTransform* panel = widgets::FullScreen("PlayerPanel", top);
  menu.PlayerPanel = panel->gameObject();
  Transform* p = panel->transform();
  // Anchored to the left edge, the box spans 100 to 1500 of the 2960 reference units and leaves
  // the right half free for the character.
  Image* box = widgets::Panel("Box", p, {{0, 0.5f}, {800, -60}, {1400, 1250}}, kPanel);
  Transform* b = box->transform();
  widgets::Label("Title", b, {{0.5f, 1}, {0, -90}, {1200, 130}}, "RAIDERS", 84, kGold);
  auto* selection = panel->gameObject()->AddComponent<PlayerSelectionUIManager>();
  selection->PlayerData = SelectedCharacter::Key;

  const Json& characters = layout::Array(data, "characters");
  const float speed = layout::Number(data, "turntableSpeed", 35);
  GameObject* stage = GameObject::Create("CharacterStage");
  // The stage is not a child of the panel, so hiding the panel alone would leave the characters in
  // view. It starts inactive and is given to the panel's companion component, which ties the two
  // together.
  stage->SetActive(false);
  panel->gameObject()->AddComponent<PanelCompanion>()->companion = stage;
  std::vector<std::string> names;
  // The names, stands, required ads and prices are parallel lists: entry i of each belongs to
  // character i. Push to all four in every pass, or a character gets another's price.
  for (int i = 0; i < static_cast<int>(characters.size()); ++i) {
    const Json& c = characters[i];
    names.push_back(layout::String(c, "name", "RAIDER"));
    selection->Players.push_back(BuildStand(c, i, speed, stage->transform()));
    selection->RequiredAds.push_back(layout::Int(c, "requiredAds", 0, 0, layout::kMaxVideos));
    selection->PlayerPrice.push_back(layout::Int(c, "price", 0, 0, layout::kMaxCoins));
  }
  // The name follows the browsed character; the stands keep their own names.
  Text* name = widgets::Label("NameTxt", b, {{0.5f, 1}, {0, -260}, {900, 130}}, names.empty() ? "" : names[0], 96,
                              Color::white());
  Button* left = widgets::MakeButton("LeftBtn", b, {{0.5f, 1}, {-560, -260}, {180, 180}}, "<", kBlue, 110);
  Button* right = widgets::MakeButton("RightBtn", b, {{0.5f, 1}, {560, -260}, {180, 180}}, ">", kBlue, 110);
  // Holds its own copy of the names, since the local vector ends with this function. The range
  // check leaves the text alone when the roster is empty or the index lies outside it.
  auto refreshName = [selection, name, names] {
    const int i = selection->playerSelectedNo();
    if (i >= 0 && i < static_cast<int>(names.size())) name->text = names[i];
  };
  left->onClick.AddPersistentListener(selection, [selection, refreshName] {
    // Move first, then refresh: the name is looked up by the selected index, so the other order
    // would show the previous character.
    selection->OnTapLeftRightBtn(-1);
    refreshName();
  });
  right->onClick.AddPersistentListener(selection, [selection, refreshName] {
    selection->OnTapLeftRightBtn(1);
    refreshName();
  });
  Shortcut(left, KeyCode::LeftArrow);
  Shortcut(right, KeyCode::RightArrow);

  widgets::Label("PriceLabel", b, {{0.5f, 0.5f}, {-260, 130}, {400, 100}}, "PRICE", 56, Color(1, 1, 1, 0.7f));
  selection->PlayerPriceTxt = widgets::Label("PlayerPriceTxt", b, {{0.5f, 0.5f}, {-260, 40}, {400, 110}}, "", 80, kGold);
  widgets::Label("VideoLabel", b, {{0.5f, 0.5f}, {260, 130}, {400, 100}}, "VIDEOS", 56, Color(1, 1, 1, 0.7f));
  selection->VideoCounterTxt = widgets::Label("VideoCounterTxt", b, {{0.5f, 0.5f}, {260, 40}, {400, 110}}, "", 80, kGold);
  selection->BuyBtn = widgets::MakeButton("BuyBtn", b, {{0.5f, 0.5f}, {-260, -150}, {480, 180}}, "BUY", kBlue, 72);
  selection->RewardVideoBtn =
      widgets::MakeButton("RewardVideoBtn", b, {{0.5f, 0.5f}, {260, -150}, {480, 180}}, "WATCH AD", kGreen, 64);
  // It spans -350 to 350 at the same height as the buy and video buttons, which cover -500 to -20
  // and 20 to 500. They overlap, so it cannot usefully be shown together with them.
  Button* select = widgets::MakeButton("SelectBtn", b, {{0.5f, 0.5f}, {0, -150}, {700, 200}}, "PLAY", kGreen, 96);
  OnClick(select, &menu, [](MainMenuManager& m) { m.SwitchSceneAsync(); });
  Shortcut(select, KeyCode::Return);
  selection->SelectBtn = select;

  Image* notice = widgets::Panel("InsuficientPanel", b, {{0.5f, 0}, {0, 200}, {1100, 150}}, kRed);
  widgets::Label("Label", notice->transform(), {{0.5f, 0.5f}, {0, 0}, {1100, 150}}, "NOT ENOUGH COINS", 72, Color::white());
  // The notice starts hidden; the selection manager gets the object so that it can show it.
  notice->gameObject()->SetActive(false);
  selection->InsuficientPanel = notice->gameObject();

  Button* back = BackButton(b);
  OnClick(back, &menu, [](MainMenuManager& m) { m.OnTapBack(); });
  Shortcut(back, KeyCode::Escape);
}

// Builds the sound and music sliders and the vibration switch, then hands them to SettingPanel
// along with the shared mixer. The same panel object is stored in the menu, which closes it.
void BuildSettings(Transform* top, MainMenuManager& menu) {
  GameObject* panel = nullptr;
  Transform* box = TitledPanel("SettingPanel", top, "SETTINGS", {1700, 1100}, &panel);
  menu.SettingPanel = panel;
  auto* settings = panel->AddComponent<SettingPanel>();
  settings->audioMixer = SharedGameAudio().mixer;
  settings->Panel = panel;
  struct Row {
    const char* label;
    float y;
    Ref<Slider>* slider;
    Ref<Text>* percent;
  } rows[] = {{"SOUND", 220, &settings->soundSlider, &settings->soundPercentText},
              {"MUSIC", 20, &settings->musicSlider, &settings->musicPercentText}};
  // Each row carries the addresses of the two fields it fills, so one loop creates both sliders
  // and writes them straight into the settings component.
  for (const Row& r : rows) {
    widgets::Label(std::string(r.label) + "Label", box, {{0.5f, 0.5f}, {-560, r.y}, {420, 120}}, r.label, 72,
                   Color::white(), TextAnchor::MiddleLeft);
    *r.slider = MakeSlider(std::string(r.label) + "Slider", box, {{0.5f, 0.5f}, {80, r.y}, {760, 60}}, kGold);
    *r.percent = widgets::Label(std::string(r.label) + "Percent", box, {{0.5f, 0.5f}, {620, r.y}, {260, 120}}, "", 64, kGold);
  }
  widgets::Label("VibrationLabel", box, {{0.5f, 0.5f}, {-560, -180}, {420, 120}}, "VIBRATION", 72, Color::white(),
                 TextAnchor::MiddleLeft);
  Button* vibro = widgets::MakeButton("VibroBtn", box, {{0.5f, 0.5f}, {80, -180}, {300, 130}}, "", kGrey, 60);
  // The ON and OFF plates both cover the whole button, and the settings component gets each so it
  // can show the one that applies. They take no pointer hits, so the click reaches the button
  // below.
  Image* on = widgets::Panel("onIcon", vibro->transform(), {{0.5f, 0.5f}, {0, 0}, {300, 130}}, kGreen);
  on->raycastTarget = false;
  widgets::Label("Label", on->transform(), {{0.5f, 0.5f}, {0, 0}, {300, 130}}, "ON", 64, Color::white());
  Image* off = widgets::Panel("offIcon", vibro->transform(), {{0.5f, 0.5f}, {0, 0}, {300, 130}}, kRed);
  off->raycastTarget = false;
  widgets::Label("Label", off->transform(), {{0.5f, 0.5f}, {0, 0}, {300, 130}}, "OFF", 64, Color::white());
  settings->vibroButton = vibro;
  settings->vibroOnIcon = on->gameObject();
  settings->vibroOffIcon = off->gameObject();
  Button* close = BackButton(box, "CLOSE");
  // The field is read at the time of the click, through the menu pointer.
  close->onClick.AddPersistentListener(&menu, [m = &menu] { m->TogglePanel(m->SettingPanel, false); });
  Shortcut(close, KeyCode::Escape);
}

// Builds one slot per entry of "dailyRewards", so the length of the data sets the number of days.
// DailyRewardUIManager receives the slots in that order, with the claim and back buttons.
void BuildDailyReward(Transform* top, MainMenuManager& menu, const Json& data) {
  GameObject* panel = nullptr;
  Transform* box = TitledPanel("DailyRewardPanel", top, "DAILY REWARD", {2700, 1150}, &panel);
  menu.DailyRewardPanel = panel;
  auto* ui = panel->AddComponent<DailyRewardUIManager>();
  const Json& amounts = layout::Array(data, "dailyRewards");
  const int count = static_cast<int>(amounts.size());
  for (int i = 0; i < count; ++i) {
    // Slots step by 360 and are 320 wide. Seven of them stand from -1080 to 1080 and take 2480 of
    // the box's 2700 units.
    const float x = (i - (count - 1) * 0.5f) * 360;
    Image* back = widgets::Panel("Slot" + std::to_string(i), box, {{0.5f, 0.5f}, {x, 60}, {320, 480}}, kGrey);
    auto* slot = back->gameObject()->AddComponent<RewardSlot>();
    // The entry is a bare number, not an object; the fallback is 100 coins and the allowed range
    // starts at 0.
    slot->rewardCoins = layout::IntValue(amounts[i], 100, 0, layout::kMaxCoins);
    Transform* s = back->transform();
    // Makes one full-size cover for a slot state. An empty text, as for the locked state, gets no
    // label.
    auto state = [&](const char* name, Color c, const char* text) {
      Image* look = widgets::Panel(name, s, {{0.5f, 0.5f}, {0, 0}, {320, 480}}, c);
      look->raycastTarget = false;
      if (*text) widgets::Label("Label", look->transform(), {{0.5f, 0}, {0, 70}, {300, 90}}, text, 48, Color::white());
      return look->gameObject();
    };
    slot->ClaimedState = state("ClaimedState", Color::FromHex(0x2B6B3A), "CLAIMED");
    slot->TodayState = state("TodayState", Color::FromHex(0xB8860B), "TODAY");
    slot->LockedState = state("LockedState", Color::FromHex(0x30384D), "");
    // The day, coin and amount are made after the state covers, as later siblings, because each
    // cover fills the whole slot.
    slot->dayText = widgets::Label("DayTxt", s, {{0.5f, 1}, {0, -70}, {300, 100}}, "", 60, Color::white());
    Image* coin = widgets::Panel("Coin", s, {{0.5f, 0.5f}, {0, 40}, {120, 120}}, kGold);
    coin->sprite = "circle";
    coin->raycastTarget = false;
    slot->coinAmountText = widgets::Label("CoinTxt", s, {{0.5f, 0.5f}, {0, -80}, {300, 100}}, "", 64, kGold);
    ui->rewardSlots.push_back(slot);
  }
  Button* claim = widgets::MakeButton("ClaimBtn", box, {{0.5f, 0}, {0, 150}, {620, 190}}, "CLAIM", kGreen, 84);
  Image* icon = widgets::Panel("AdIcon", claim->transform(), {{0, 0.5f}, {90, 0}, {120, 90}}, kRed);
  // The ad mark lies on the claim button and must let clicks through to it.
  icon->raycastTarget = false;
  widgets::Label("Label", icon->transform(), {{0.5f, 0.5f}, {0, 0}, {120, 90}}, "AD", 52, Color::white());
  ui->claimButton = claim;
  ui->adIcon = icon;
  Button* back = BackButton(box);
  OnClick(back, &menu, [](MainMenuManager& m) { m.OnTapRewardBtn(false); });
  Shortcut(back, KeyCode::Escape);
  ui->backButton = back;
}

// The wheel: coloured strips fanned round the hub make the segments, each with its amount.
void BuildWheel(Transform* top, MainMenuManager& menu, const Json& data) {
  GameObject* panel = nullptr;
  Transform* box = TitledPanel("SpinPanel", top, "LUCKY WHEEL", {2000, 1300}, &panel);
  menu.SpinPanel = panel;
  auto* wheel = panel->AddComponent<WheelSpinManager>();
  const Json& w = layout::Member(data, "wheel");
  // Each prize is a whole number of coins, written as text (as the wheel's artwork shows it).
  for (const Json& r : layout::Array(w, "rewards")) {
    // A prize that is not a string becomes empty text, which fails the parse below and is reported
    // like any other bad entry.
    int coins = -1;
    const std::string text = r.is_string() ? r.get<std::string>() : "";
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), coins);
    // The whole text must be digits in range: "500" passes, while "500x" stops short of the end, "
    // 500" does not parse, "-5" is negative and a number too big for int gives an error.
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || coins < 0 || coins > layout::kMaxCoins) {
      layout::Report(r, {}, "is not a whole number of coins as text (\"500\"); the segment is left out");
      continue;
    }
    // Written back from the number, so the list holds one plain form: "0500" becomes "500".
    wheel->rewards.push_back(std::to_string(coins));
  }
  const Json& colors = layout::Array(w, "colors");
  // At least one segment, so that the angle and width divisions below never divide by zero. With
  // no valid prize the wheel shows a single segment with a blank amount.
  const int n = std::max<int>(1, static_cast<int>(wheel->rewards.size()));
  constexpr float kRadius = 430;
  wheel->radius = kRadius;
  // The disc is 900 across for strips 430 long, which leaves a 20 unit rim visible all round.
  // Everything that must turn with the wheel is a child of it.
  RectTransform* disc = widgets::Widget("Wheel", box, {{0.5f, 0.5f}, {-330, -60}, {2 * kRadius + 40, 2 * kRadius + 40}});
  Image* rim = disc->gameObject()->AddComponent<Image>();
  rim->sprite = "circle";
  rim->color = Color::FromHex(0xF2E6C8);
  rim->raycastTarget = false;
  wheel->wheelTransform = disc->transform();
  const float s = 360.0f / static_cast<float>(n);
  constexpr int kStrips = 9;
  for (int i = 0; i < n; ++i) {
    // Colours pair with the prizes that were kept, by position. The string is wrapped in a small
    // object because Colour reads by key; a missing or non-string entry gives blue.
    const Color c = i < static_cast<int>(colors.size()) && colors[i].is_string()
                        ? layout::Colour(Json{{"c", colors[i]}}, "c", kBlue)
                        : kBlue;
    // Segment i is centred (0.5 - i)·s counter-clockwise from the top, so the wheel's rule for
    // the final angle names the segment drawn under the pointer.
    const float mid = (0.5f - static_cast<float>(i)) * s;
    // Nine thin strips approximate the wedge. With 8 prizes s is 45, so segment 0 has its middle
    // at 22.5 and its strips run from 2.5 to 42.5 degrees, 5 apart.
    for (int k = 0; k < kStrips; ++k) {
      const float a = mid - s * 0.5f + s * (k + 0.5f) / kStrips;
      // The width is the strip's share of the circumference plus 8 units of overlap, which hides
      // gaps at the rim. For 8 prizes that is about 37.5 + 8 = 45.5.
      RectTransform* strip = widgets::Widget("Strip", disc->transform(), {{0.5f, 0.5f}, {0, 0}, {2 * kRadius * 3.1416f / (n * kStrips) + 8, kRadius}});
      // With the pivot on its bottom edge the strip turns about the hub and reaches outwards. The
      // position is set again after the pivot so that this edge sits on the centre.
      strip->SetPivot({0.5f, 0});
      strip->SetAnchoredPosition({0, 0});
      strip->transform()->SetLocalRotation(Euler(0, 0, a));
      Image* img = strip->gameObject()->AddComponent<Image>();
      img->color = c;
      img->raycastTarget = false;
    }
    RectTransform* labelRoot = widgets::Widget("Segment" + std::to_string(i), disc->transform(), {{0.5f, 0.5f}, {0, 0}, {10, 10}});
    // Turning an empty root at the hub carries the amount round to the segment's middle and tilts
    // it with the segment; the label itself is just offset outwards, about 267 units.
    labelRoot->transform()->SetLocalRotation(Euler(0, 0, mid));
    widgets::Label("Amount", labelRoot->transform(), {{0.5f, 0.5f}, {0, kRadius * 0.62f}, {300, 110}},
                   i < static_cast<int>(wheel->rewards.size()) ? wheel->rewards[i] : std::string(),
                   72, Color::white());
  }
  Image* hub = widgets::Panel("Hub", disc->transform(), {{0.5f, 0.5f}, {0, 0}, {150, 150}}, kGold);
  hub->sprite = "circle";
  hub->raycastTarget = false;
  // The pointer stands 45° counter-clockwise from the wheel's zero (its top), on the rim.
  RectTransform* pointerRoot = widgets::Widget("PointerRoot", box, {{0.5f, 0.5f}, {-330, -60}, {10, 10}});
  // The root shares the wheel's centre but is a child of the box, so the pointer stays put while
  // the disc turns.
  pointerRoot->transform()->SetLocalRotation(Euler(0, 0, WheelSpinManager::PointerAngle));
  // Centred 470 units out and 150 tall, the pointer reaches from 395 to 545 and so crosses the rim
  // at 450.
  Image* pointer = widgets::Panel("Pointer", pointerRoot->transform(), {{0.5f, 0.5f}, {0, kRadius + 40}, {70, 150}}, kRed);
  pointer->raycastTarget = false;

  Button* spin = widgets::MakeButton("SpinBtn", box, {{0.5f, 0.5f}, {560, -60}, {560, 220}}, "SPIN", kGreen, 100);
  GameObject* adIcon = widgets::Panel("AdIcon", spin->transform(), {{0, 0.5f}, {80, 0}, {110, 90}}, kRed)->gameObject();
  adIcon->GetComponent<Image>()->raycastTarget = false;
  widgets::Label("Label", adIcon->transform(), {{0.5f, 0.5f}, {0, 0}, {110, 90}}, "AD", 48, Color::white());
  wheel->spinButton = spin;
  wheel->AdIcon = adIcon;
  Button* back = BackButton(box);
  OnClick(back, &menu, [](MainMenuManager& m) { m.OnTapSpinBtn(false); });
  Shortcut(back, KeyCode::Escape);
  wheel->backButton = back;
  // The spin sound: a fast ratchet.
  auto* sound = GameObject::Create("SpinSound", panel->transform())->AddComponent<AudioSource>();
  ClipRecipe r = ClipRecipe::Loop("WheelTick", 14, {1400, 1250}, 1);
  r.volume = 0.5f;
  sound->clip = AudioSynthesizer::Build(r);
  sound->outputAudioMixerGroup = SharedGameAudio().sfx;
  sound->playOnAwake = false;
  wheel->SpinAudioSource = sound;
}

// Both answers go through ManageExit, true to quit and false to stay. Return confirms and Escape
// cancels, so pressing Escape twice from home opens this panel and then leaves it.
void BuildExit(Transform* top, MainMenuManager& menu) {
  GameObject* panel = nullptr;
  Transform* box = TitledPanel("ExitPanel", top, "QUIT ROT RAID?", {1500, 800}, &panel);
  menu.ExitPanel = panel;
  Button* yes = widgets::MakeButton("ConfirmBtn", box, {{0.5f, 0.5f}, {-300, -120}, {500, 190}}, "QUIT", kRed, 84);
  Button* no = widgets::MakeButton("CancelBtn", box, {{0.5f, 0.5f}, {300, -120}, {500, 190}}, "STAY", kGreen, 84);
  OnClick(yes, &menu, [](MainMenuManager& m) { m.ManageExit(true); });
  OnClick(no, &menu, [](MainMenuManager& m) { m.ManageExit(false); });
  Shortcut(yes, KeyCode::Return);
  Shortcut(no, KeyCode::Escape);
}

// Builds the full-screen cover used while the next scene loads, and fills the menu's loadingPanel
// with its parts. The loading time comes from the data, with 3 as the fallback.
void BuildLoadingOverlay(Transform* top, MainMenuManager& menu, const Json& data) {
  RectTransform* overlay = widgets::FullScreen("LoadingPanel", top);
  overlay->gameObject()->AddComponent<Image>()->color = kBackdrop;
  Transform* o = overlay->transform();
  // The bar stands right of centre: the medium rectangle the overlay asks for takes the
  // bottom left while it loads.
  widgets::Label("Title", o, {{0.5f, 0.5f}, {0, 420}, {2000, 240}}, "ROT RAID", 200, kGold);
  widgets::Label("Loading", o, {{0.5f, 0.5f}, {560, 0}, {1000, 110}}, "LOADING", 64, kGold);
  widgets::Panel("BarBack", o, {{0.5f, 0.5f}, {560, -110}, {1300, 70}}, kGrey);
  Image* fill = widgets::Panel("LoadingFiller", o, {{0.5f, 0.5f}, {560, -110}, {1300, 70}}, kGold);
  // As a filled image the bar shows progress by its fill amount while its rectangle stays the size
  // of the grey back. It starts at 0, in step with the "0%" text.
  fill->type = ImageType::Filled;
  fill->SetFillAmount(0);
  menu.loadingPanel.LoadingParent = overlay->gameObject();
  menu.loadingPanel.LoadingFiller = fill;
  menu.loadingPanel.LoadingProgressTxt =
      widgets::Label("LoadingProgressTxt", o, {{0.5f, 0.5f}, {560, -220}, {600, 110}}, "0%", 64, Color::white());
  overlay->gameObject()->AddComponent<MedBannerManager>()->MedBannerOnBottomLeft = true;
  menu.loadingPanel.LoadingTime = layout::Number(data, "loadingTime", 3);
  menu.loadingPanel.Pointer = fill->transform();
}

// The balance, always on screen at the top right, and the layer the reward coins fly into.
void BuildCoins(MainMenuManager& menu) {
  // A separate canvas with sorting order 10 against the menu canvas's 0, so the balance is not
  // tied to any one panel.
  Canvas* layer = widgets::ScreenCanvas("CoinLayer", 10);
  Transform* l = layer->transform();
  Image* box = widgets::Panel("CoinPanel", l, {{1, 1}, {-330, -110}, {560, 150}}, Color(0, 0, 0, 0.55f));
  Image* icon = widgets::Panel("CoinIcon", box->transform(), {{0, 0.5f}, {80, 0}, {110, 110}}, kGold);
  icon->sprite = "circle";
  menu.CashText = widgets::Label("CashText", box->transform(), {{0.5f, 0.5f}, {50, 0}, {400, 140}},
                                 PrefManager::FormatCoins(PrefManager::Coins()), 80, Color::white());
  // Coins fly in the layer's centred coordinates, onto the counter's coin.
  RectTransform* fly = widgets::Widget("CoinFlyLayer", l, {{0.5f, 0.5f}, {0, 0}, {10, 10}});
  // This matches the coin icon at the reference size. The panel's middle is at (1480 - 330, 720 -
  // 110) = (1150, 610); its left edge is 280 further left, and the icon 80 in from there, at 950.
  // Move the panel or icon and this must follow.
  RectTransform* target = widgets::Widget("CoinBox", fly->transform(), {{0.5f, 0.5f}, {950, 610}, {110, 110}});
  auto* spawner = fly->gameObject()->AddComponent<CashCoinSpawner>();
  spawner->CoinBox = target;
  spawner->Parent = fly->transform();
  spawner->baseScale = 1;
  spawner->CoinTemplate = Prefab{"Coin", [](GameObject& root) {
                                   root.layer = LayerMask::NameToLayer("UI");
                                   root.AddComponent<RectTransform>()->SetSizeDelta({90, 90});
                                   auto* img = root.AddComponent<Image>();
                                   img->sprite = "circle";
                                   img->color = kGold;
                                   // Flying coins take no pointer hits, so they do not block the
                                   // buttons they pass over.
                                   img->raycastTarget = false;
                                 }};
  auto* chime = fly->gameObject()->AddComponent<AudioSource>();
  chime->playOnAwake = false;
  chime->outputAudioMixerGroup = SharedGameAudio().sfx;
  chime->clip = AudioSynthesizer::Build(ClipRecipe::Chime("CoinChime", 1568));
  spawner->CoinAudio = chime;
}

}  // namespace

// Puts the scene together: services, music and camera first, then the light, the manager and its
// panels.
void BuildMainMenuScene() {
  const Json& data = MainMenuData();
  BuildServices();
  BuildMusic(SynthesizedMusic::Menu());
  BuildCamera();
  GameObject* sun = GameObject::Create("Directional Light");
  sun->transform()->SetRotation(Euler(40, -30, 0));
  auto* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  // The render settings are told which light is the sun; creating the light does not register it
  // here.
  RenderSettings::Current().sun = light;

  Canvas* canvas = widgets::ScreenCanvas("Menu");
  Transform* top = canvas->transform();
  // The manager must exist before the builders run, since each one writes its objects into it. It
  // lives on the canvas object, outside the panels, so hiding a panel does not disable it.
  auto* menu = canvas->gameObject()->AddComponent<MainMenuManager>();
  BuildHome(top, *menu);
  // The flag sends this panel's back button home; the two panels after it pass false.
  BuildChoices(top, *menu, "ModeSelectionPanel", "CHOOSE A MODE", layout::Array(data, "modes"), "mode",
               &MainMenuManager::SelectMode, true, menu->ModeSelectionPanel);
  BuildChoices(top, *menu, "ThemePanel", "CHOOSE A THEME", layout::Array(data, "themes"), "value",
               &MainMenuManager::SelectTheme, false, menu->ThemePanel);
  BuildChoices(top, *menu, "WeatherPanel", "CHOOSE THE WEATHER", layout::Array(data, "weathers"), "value",
               &MainMenuManager::SelectWeather, false, menu->WeatherPanel);
  BuildPlayerPanel(top, *menu, data);
  BuildSettings(top, *menu);
  BuildDailyReward(top, *menu, data);
  BuildWheel(top, *menu, data);
  BuildExit(top, *menu);
  BuildLoadingOverlay(top, *menu, data);
  BuildCoins(*menu);
}

}  // namespace rr
