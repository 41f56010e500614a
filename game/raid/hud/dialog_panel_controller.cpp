/*
 * Plays a list of dialog lines as one coroutine that swaps the two speech boxes and types the text
 * into the speaker's label. Start fills in sample lines if the list is empty and calls Play, which
 * runs PlayConversation; that awaits TypeLine for a line and ends in ShowOk. The OK button only
 * raises onComplete, while OnOkClicked does the actual closing: it stops the typing, hides the
 * panel, sets the HUD to Playing and stores the preference. playRoutine ties these together, since
 * a non-zero id means that a conversation is running.
 */
#include "game/raid/hud/dialog_panel_controller.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/admob_ads_manager.h"
#include "game/foundation/pref_keys.h"
#include "game/raid/hud/ui_manager.h"

namespace rr {

namespace {

void SetShown(const Ref<GameObject>& g, bool shown) {
  if (GameObject* o = g.get()) o->SetActive(shown);
}

void SetShown(const Ref<Button>& b, bool shown) {
  if (Button* button = b.get()) button->gameObject()->SetActive(shown);
}

// Bytes of the UTF-8 character that starts with lead; a stray continuation byte counts alone.
std::size_t CharacterBytes(unsigned char lead) {
  // The lead byte alone gives the length. The curly apostrophe in the sample lines starts with
  // 0xE2, which is below 0xF0 but not below 0xE0, so it counts as 3 bytes and is typed as one
  // character.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::size_t CharacterCount(const std::string& text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); i += CharacterBytes(static_cast<unsigned char>(text[i]))) ++n;
  return n;
}

}  // namespace

void DialogPanelController::Start() {
  if (line.empty()) LoadSampleConversation();
  if (autoPlay) Play();
}

void DialogPanelController::LoadSampleConversation() {
  line = {
      {Speaker::Boss, "Morvik. I\u2019ve  a mission for you."},
      {Speaker::Player, "What\u2019s the mission, Boss?"},
      {Speaker::Boss, "The enemy is hiding the Trinkies in their base Camp. Steal them back"},
      {Speaker::Player, "Sounds risky. What\u2019s in it for me?"},
      {Speaker::Boss, "Rewards. Big Rewards."},
      {Speaker::Player, "And what if they catch me?"},
      {Speaker::Boss, "Then you fight your way out."},
      {Speaker::Player, "Got it, boss."},
  };
}

void DialogPanelController::Play() {
  SetShown(skipButton, true);
  // Calling Play again restarts the conversation: two routines running at once would type into the
  // same labels.
  if (playRoutine.id) StopCoroutine(playRoutine);
  playRoutine = {};
  playRoutine = StartCoroutine(PlayConversation());
}

Coroutine DialogPanelController::PlayConversation() {
  co_await WaitForSeconds(initialDelay);
  SetShown(okButton, false);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const DialogLine l = line[i];  // a copy: the list may be replaced while this line types
    const bool boss = l.speaker == Speaker::Boss;
    Ref<Text> target = boss ? bossText : playerText;
    if (boss) {
      SetShown(bossBox, true);
      SetShown(playerBox, false);
    } else {
      SetShown(playerBox, true);
    }
    if (Text* t = target.get()) {
      co_await TypeLine(*t, l.text);
    } else {
      co_await WaitForSeconds(nextLineDelay);
    }
    // A player line hides its own box when it is done, unless it is the last one: then both boxes
    // stay up behind the OK button. The boss box is not hidden after a boss line, so it remains
    // visible during the player's answer.
    if (!boss) {
      const bool last = i + 1 == line.size();
      if (last) SetShown(bossBox, true);
      SetShown(playerBox, last);
    }
  }
  ShowOk();
  playRoutine = {};
}

Coroutine DialogPanelController::TypeLine(Text& target, std::string text) {
  // The label is looked up again after each wait, because the text object may be destroyed while
  // the line is still typing.
  Ref<Text> label(&target);
  target.text.clear();
  // With lineDuration 3, a line of 30 characters gets 0.1 seconds for each. The minimum of 1 keeps
  // an empty line from dividing by zero.
  const float perCharacter = lineDuration / static_cast<float>(std::max<std::size_t>(CharacterCount(text), 1));
  if (AudioSource* sound = typingLoopSource.get(); sound && !sound->isPlaying()) sound->Play();
  // Each character is due at its own time from the start of the line, so waits that end on a
  // later frame do not add up: the line takes lineDuration at any frame rate.
  const float start = Time::time();
  int typed = 0;
  for (std::size_t i = 0; i < text.size();) {
    // Capped at the bytes that remain, so a character cut off at the end of the string cannot push
    // i past the size.
    const std::size_t n = std::min(CharacterBytes(static_cast<unsigned char>(text[i])), text.size() - i);
    if (Text* t = label.get()) t->text.append(text, i, n);
    i += n;
    // At 0.1 seconds per character the fifth is due at start + 0.5. If a slow frame ends at start
    // + 0.72, characters five to seven are already late and are added without waiting, and the
    // eighth waits 0.08.
    const float wait = start + perCharacter * static_cast<float>(++typed) - Time::time();
    if (wait > 0) co_await WaitForSeconds(wait);
  }
  StopTyping();
  co_await WaitForSeconds(nextLineDelay);
}

void DialogPanelController::StopTyping() {
  if (AudioSource* sound = typingLoopSource.get(); sound && sound->isPlaying()) sound->Stop();
}

// Once the conversation is over there is nothing left to skip.
void DialogPanelController::ShowOk() {
  SetShown(skipButton, false);
  Button* ok = okButton.get();
  if (!ok) return;
  ok->gameObject()->SetActive(true);
  // ShowOk runs at the end of each conversation, so old listeners are dropped first; otherwise a
  // replay would make one click raise onComplete twice.
  ok->onClick.RemoveAllListeners();
  ok->onClick.AddListener(this, [this] {
    SetShown(okButton, false);
    onComplete.Invoke();
  });
}

// A skip can close the intro in the middle of a line: the typing and its sound end with it.
void DialogPanelController::OnOkClicked() {
  if (playRoutine.id) StopCoroutine(playRoutine);
  playRoutine = {};
  StopTyping();
  gameObject()->SetActive(false);
  if (UiManager* hud = UiManager::Instance()) {
    if (GameObject* panel = hud->GamePlayPanel.get()) panel->SetActive(true);
    hud->SetGameState(GameState::Playing);
  }
  PlayerPrefs::SetInt(PrefKeys::Toturial, 1);
  PlayerPrefs::Save();
}

void DialogPanelController::OnTapSkip() {
  AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
  if (!ads) return;
  // The callback may run long after this call, so it holds a Ref and checks that the panel still
  // exists before closing it.
  AdmobAdsManager::NotifyReward = [self = Ref<DialogPanelController>(this)] {
    if (DialogPanelController* panel = self.get()) panel->OnOkClicked();
    AdmobAdsManager::NotifyReward = nullptr;
  };
  ads->ShowRewardedAd();
}

void DialogPanelController::Describe(Inspector& in) const {
  in.Field("bossBox", bossBox);
  in.Field("playerBox", playerBox);
  in.Field("bossText", bossText);
  in.Field("playerText", playerText);
  in.Field("okButton", okButton);
  in.Field("skipButton", skipButton);
  in.BeginArray("line");
  for (const DialogLine& l : line) {
    in.BeginObject("");
    in.Enum("speaker", l.speaker == Speaker::Boss ? "Boss" : "Player");
    in.Field("text", l.text);
    in.EndObject();
  }
  in.EndArray();
  in.Field("lineDuration", lineDuration);
  in.Field("initialDelay", initialDelay);
  in.Field("nextLineDelay", nextLineDelay);
  in.Field("autoPlay", autoPlay);
  in.Field("typingLoopSource", typingLoopSource);
  in.Field("playRoutine", playRoutine.id != 0);
}

}  // namespace rr
