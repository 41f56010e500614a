/*
 * Builds the intro's panel from simple shapes and connects it to a DialogPanelController.
 * SpeechBox makes each speaker's box, with Portrait drawing the bust, and gives back both the
 * empty text to fill and the box to show or hide. The boss's look is fixed in code; the player's
 * comes from the character's "rig". Boxes and buttons start hidden, and the controller also
 * receives the timings and the looping typing sound.
 */
#include "scenes/raid/intro_dialogue.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_synthesizer.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/raid/hud/dialog_panel_controller.h"
#include "game/raid/hud/ui_manager.h"
#include "scenes/common/game_audio.h"
#include "scenes/common/scene_widgets.h"
#include "scenes/raid/raid_data.h"
#include "scenes/raid/raid_hud.h"

namespace rr {

namespace {

using layout::Json;

// The portrait's inset follows this width, but the text widths in SpeechBox and the box positions
// in BuildIntroDialogue are fixed numbers that must be adjusted with it.
const Vector2 kBoxSize{1120, 290};
const Color kBoxColor(0.07f, 0.09f, 0.15f, 0.9f);

// Faces are filled by position in braces, so reordering these fields would silently swap colours
// or flags.
struct Face {
  Color skin, hair, shirt, accent;
  bool cap = false;         // a cap in the accent colour
  bool sunglasses = false;  // the boss's dark glasses and grey moustache
};

Image* Shape(const std::string& name, Transform* parent, const WidgetPlace& place, Color color, const char* sprite = "round") {
  Image* img = widgets::Panel(name, parent, place, color);
  img->sprite = sprite;
  // Decoration must let taps through to the play view and HUD behind it.
  img->raycastTarget = false;
  return img;
}

// A bust from simple shapes in a round frame, 260 canvas units across, drawn at 0.9.
void Portrait(Transform* parent, Vector2 at, const Face& f) {
  Image* frame = Shape("Portrait", parent, {{0.5f, 0.5f}, at, {260, 260}}, Color(1, 1, 1, 0.12f), "circle");
  Transform* p = frame->transform();
  // The parts inherit this scale: the 260 frame shrinks to 234 and fits the box's height of 290
  // with 28 to spare above and below.
  p->SetLocalScale(Vector3(0.9f));
  // Parts are stacked in creation order, so each covers the ones before it: head over neck, hair
  // over head, then the features.
  Shape("Shoulders", p, {{0.5f, 0.5f}, {0, -95}, {210, 110}}, f.shirt);
  Shape("Neck", p, {{0.5f, 0.5f}, {0, -40}, {46, 40}}, f.skin, "");
  Shape("Head", p, {{0.5f, 0.5f}, {0, 15}, {120, 138}}, f.skin, "circle");
  Shape("Hair", p, {{0.5f, 0.5f}, {0, 66}, {124, 44}}, f.hair);
  const Color eye(0.1f, 0.1f, 0.12f, 1);
  // Glasses replace both eyes and the moustache takes the mouth's place; it shares the hair
  // colour.
  if (f.sunglasses) {
    Shape("Glasses", p, {{0.5f, 0.5f}, {0, 22}, {112, 28}}, eye);
    Shape("Moustache", p, {{0.5f, 0.5f}, {0, -14}, {64, 16}}, f.hair);
  } else {
    Shape("EyeLeft", p, {{0.5f, 0.5f}, {-24, 22}, {16, 16}}, eye, "circle");
    Shape("EyeRight", p, {{0.5f, 0.5f}, {24, 22}, {16, 16}}, eye, "circle");
    Shape("Mouth", p, {{0.5f, 0.5f}, {0, -18}, {40, 10}}, Color(0.55f, 0.25f, 0.2f, 1));
  }
  // The cap covers the hair's upper part. Hair spans y 44 to 88 and the cap 56 to 100, so a strip
  // of hair stays below it; the peak is shifted right to look turned.
  if (f.cap) {
    Shape("Cap", p, {{0.5f, 0.5f}, {0, 78}, {134, 44}}, f.accent);
    Shape("Peak", p, {{0.5f, 0.5f}, {26, 58}, {112, 16}}, f.accent);
  }
}

// A speech box with its portrait on one side, the speaker's name and the line's text.
Text* SpeechBox(const std::string& name, Transform* panel, const WidgetPlace& place, const std::string& speaker,
                const Face& face, bool portraitLeft, GameObject** box) {
  Image* back = widgets::Panel(name, panel, place, kBoxColor);
  back->sprite = "round";
  back->raycastTarget = false;
  Transform* b = back->transform();
  // Portrait and text go to opposite sides. With the portrait on the left, side is -1: its centre
  // is at -410 and the text's at +140, so the text spans -250 to 530 and clears the portrait,
  // which ends near -293.
  const float side = portraitLeft ? -1.0f : 1.0f;
  Portrait(b, {side * (kBoxSize.x * 0.5f - 150), 0}, face);
  const float textX = -side * 140;
  Text* who = widgets::Label("Name", b, {{0.5f, 0.5f}, {textX, 100}, {780, 64}}, speaker, 44, Color::FromHex(0xFFD75A),
                             TextAnchor::MiddleLeft);
  who->fontStyle = FontStyle::Bold;
  Text* line = widgets::Label("Text", b, {{0.5f, 0.5f}, {textX, -30}, {780, 190}}, "", 48, Color::white(),
                              TextAnchor::UpperLeft);
  *box = back->gameObject();
  return line;
}

}  // namespace

DialogPanelController* BuildIntroDialogue(const RaidHud& hud, const Json& player) {
  const Json& timing = layout::Member(layout::RaidWorld(), "dialogue");
  // The panel itself draws nothing, so the play view and the HUD stay usable around the boxes.
  RectTransform* panel = widgets::FullScreen("DialogPanel", hud.ui->transform());
  auto* dialog = panel->gameObject()->AddComponent<DialogPanelController>();
  Transform* p = panel->transform();

  const Face boss{Color::FromHex(0xC99A76), Color::FromHex(0xB8B8B8), Color::FromHex(0x2B2F3A), Color::FromHex(0xB03030),
                  false, true};
  // A rig that lacks a colour gets the fallback given beside it, so an empty player object still
  // yields a full portrait.
  const Json& rig = layout::Member(player, "rig");
  const Face hero{layout::Colour(rig, "skin", Color::FromHex(0xE0B08A)), layout::Colour(rig, "hair", Color::FromHex(0x3B2A1E)),
                  layout::Colour(rig, "shirt", Color::FromHex(0xD9482B)), layout::Colour(rig, "accent", Color::FromHex(0xF2C230)),
                  layout::String(rig, "headwear", "") == "cap", false};
  GameObject* bossBox = nullptr;
  GameObject* playerBox = nullptr;
  // The two boxes mirror each other from the top corners: a centre 660 in, less half the width of
  // 560, leaves a margin of 100.
  dialog->bossText = SpeechBox("BossBox", p, {{0, 1}, {660, -470}, kBoxSize}, "BOSS", boss, true, &bossBox);
  dialog->playerText = SpeechBox("PlayerBox", p, {{1, 1}, {-660, -470}, kBoxSize}, "YOU", hero, false, &playerBox);
  dialog->bossBox = bossBox;
  dialog->playerBox = playerBox;
  bossBox->SetActive(false);
  playerBox->SetActive(false);

  // Placed just under the boxes: they end at 470 + 145 = 615 below the top edge, and the button
  // starts at 700 - 75 = 625.
  dialog->okButton = widgets::MakeButton("OkBtn", p, {{0.5f, 1}, {0, -700}, {360, 150}}, "OK", Color::FromHex(0x3FA34D), 68);
  dialog->okButton->gameObject()->SetActive(false);
  dialog->skipButton = widgets::MakeButton("SkipBtn", p, {{0.5f, 1}, {0, -400}, {380, 120}}, "SKIP (VIDEO)",
                                           Color(0, 0, 0, 0.55f), 44);
  dialog->skipButton->onClick.AddPersistentListener(dialog, [dialog] { dialog->OnTapSkip(); });
  dialog->skipButton->gameObject()->SetActive(false);
  // Completion is routed into the dialog's own OK handler, so both endings share one path.
  dialog->onComplete.AddPersistentListener(dialog, [dialog] { dialog->OnOkClicked(); });

  // Passing the current value as the fallback keeps the controller's own defaults wherever the
  // data gives no number.
  dialog->lineDuration = layout::Number(timing, "lineDuration", dialog->lineDuration);
  dialog->initialDelay = layout::Number(timing, "initialDelay", dialog->initialDelay);
  dialog->nextLineDelay = layout::Number(timing, "nextLineDelay", dialog->nextLineDelay);

  auto* typing = panel->gameObject()->AddComponent<AudioSource>();
  typing->clip = AudioSynthesizer::Build(ClipRecipe::Loop("Typing", 14, {1320, 1175, 1480, 1245}, 2));
  typing->outputAudioMixerGroup = SharedGameAudio().sfx;
  // The sound repeats until it is stopped, so whoever starts it must also stop it.
  typing->loop = true;
  typing->volume = 0.25f;
  typing->playOnAwake = false;
  dialog->typingLoopSource = typing;
  return dialog;
}

}  // namespace rr
