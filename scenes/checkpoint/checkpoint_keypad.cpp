/*
 * Builds the salary keypad inside the play panel and fills in the fields of its SalaryUIManager.
 * The texts are stacked from the top edge and the keys from the bottom edge, both sized from the
 * pad's width. Each key gets a keyboard shortcut as well as its button. The HUD must be built
 * first, because its cash and low-cash texts are passed in and only borrowed here.
 */
#include "scenes/checkpoint/checkpoint_keypad.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/checkpoint/salary_ui_manager.h"
#include "game/foundation/button_key_shortcut.h"
#include "scenes/checkpoint/checkpoint_data.h"
#include "scenes/common/scene_widgets.h"

namespace rr::checkpoint {

using layout::Json;

namespace {

const Color kKeyColor = Color::FromHex(0x3A4252);
const Color kField = Color(0.93f, 0.94f, 0.96f, 1);

void Shortcut(Button* button, KeyCode key) {
  auto* s = button->gameObject()->AddComponent<ButtonKeyShortcut>();
  s->key = key;
  s->buttons = {button};
}

// An entry field: a light box with its text, which the keypad makes tappable when armed.
Text* Field(const char* name, Transform* pad, float y, float width) {
  Image* box = widgets::Panel(std::string(name) + "Box", pad, {{0.5f, 1}, {0, y}, {width, 120}}, kField);
  // The box gives up taps so that the text on it, which is what the caller receives, can be the
  // tap target.
  box->raycastTarget = false;
  Text* text = widgets::Label(name, box->transform(), {{0.5f, 0.5f}, {0, 0}, {width - 40, 110}}, "", 64, Color::black(),
                              TextAnchor::MiddleLeft);
  return text;
}

}  // namespace

SalaryUIManager* BuildKeypad(const Json& root, Transform* play, Text* factoryCash, Text* lowCashText, Transform* salaryView) {
  const WidgetPlace place = HudPlace(layout::Member(root, "hud"), "Keypad", {{0, 0.5f}, {400, -90}, {740, 1130}});
  Image* pad = widgets::Panel("Keypad", play, place, Color(0.08f, 0.1f, 0.16f, 0.88f));
  Transform* k = pad->transform();
  // A 30 margin on each side. A layout that widens the pad widens the texts and keys, while row
  // heights stay fixed.
  const float w = place.size.x - 60;
  auto* keypad = pad->gameObject()->AddComponent<SalaryUIManager>();
  keypad->TotalCashTxt = factoryCash;
  keypad->LowCashTxt = lowCashText;
  keypad->CameraPos = salaryView;

  keypad->PriceTxt = widgets::Label("PriceTxt", k, {{0.5f, 1}, {0, -55}, {w, 80}}, "", 52, Color::FromHex(0xF2C230),
                                    TextAnchor::MiddleLeft);
  keypad->SalaryTxt = widgets::Label("SalaryTxt", k, {{0.5f, 1}, {0, -125}, {w, 70}}, "", 48, Color(1, 1, 1, 0.85f),
                                     TextAnchor::MiddleLeft);
  keypad->salaryText = Field("salaryText", k, -235, w);
  keypad->bonusText = Field("bonusText", k, -370, w);
  keypad->finalSalaryText = widgets::Label("finalSalaryText", k, {{0.5f, 1}, {0, -470}, {w, 80}}, "", 60, Color::white(),
                                           TextAnchor::MiddleLeft);

  // Keys in four rows: 1 2 3 / 4 5 6 / 7 8 9 / C 0 OK.
  const float keyW = (w - 32) / 3, keyH = 150, gap = 16;
  // Row 0 is the top row and column 1 the centre. With w at 680 a key is (680 - 32) / 3 = 216
  // wide, the 32 being two gaps, so column 0 sits at -232. Row 3 is centred 115 above the bottom
  // edge and row 2 at 281.
  auto at = [&](int row, int column) -> WidgetPlace {
    return {{0.5f, 0}, {(column - 1) * (keyW + gap), 40 + keyH * 0.5f + (3 - row) * (keyH + gap)}, {keyW, keyH}};
  };
  for (int digit = 0; digit <= 9; ++digit) {
    // Digit 5 gives row 4 / 3 = 1 and column 4 % 3 = 1, the middle key; 0 is placed by hand
    // between clear and enter.
    const int row = digit == 0 ? 3 : (digit - 1) / 3, column = digit == 0 ? 1 : (digit - 1) % 3;
    const std::string label = std::to_string(digit);
    Button* key = widgets::MakeButton("Key" + label, k, at(row, column), label, kKeyColor, 72);
    // Relies on the key codes Alpha0 to Alpha9 being consecutive.
    Shortcut(key, static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + digit));
    // Pushed in digit order, so the index in numberButtons equals the digit; keep the loop
    // starting at 0.
    keypad->numberButtons.push_back(key);
  }
  Button* clear = widgets::MakeButton("ClearKey", k, at(3, 0), "C", Color::FromHex(0x9A3B3B), 72);
  Shortcut(clear, KeyCode::Backspace);
  keypad->clearButton = clear;
  Button* enter = widgets::MakeButton("EnterKey", k, at(3, 2), "OK", Color::FromHex(0x3FA34D), 64);
  Shortcut(enter, KeyCode::Return);
  keypad->calculateButton = enter;
  return keypad;
}

}  // namespace rr::checkpoint
