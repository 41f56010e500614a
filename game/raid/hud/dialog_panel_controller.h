#pragma once
// The raid's intro: a short conversation between the boss and the player character, each line
// typed into its speaker's speech box with a looping typing sound; OK after the last line
// closes the panel and lets play go on, and the skip button closes it early after a rewarded
// video. Closing stores "Toturial" = 1. It sits on the panel object.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/ui/ui_event.h"

namespace rr {

class AudioSource;
class Button;
class Text;

enum class Speaker { Boss = 0, Player = 1 };

struct DialogLine {
  Speaker speaker = Speaker::Boss;
  std::string text;
};

class DialogPanelController final : public Behaviour {
 public:
  Ref<GameObject> bossBox;
  Ref<GameObject> playerBox;
  Ref<Text> bossText;
  Ref<Text> playerText;
  Ref<Button> okButton;    // shown after the last line
  Ref<Button> skipButton;  // shown while the conversation plays; the scene wires it to OnTapSkip
  std::vector<DialogLine> line;
  float lineDuration = 3;     // seconds to type one whole line
  float initialDelay = 0.25f;
  float nextLineDelay = 0.5f;  // pause after each line
  bool autoPlay = true;
  UiEvent<> onComplete;        // the OK button's event, wired by the scene
  Ref<AudioSource> typingLoopSource;

  void Play();
  void OnOkClicked();
  // Closes the intro once a rewarded video pays; the conversation goes on meanwhile.
  void OnTapSkip();
  void LoadSampleConversation();

  bool IsPlaying() const { return playRoutine.id != 0; }

  void Start() override;
  void Describe(Inspector& in) const override;

 private:
  Coroutine PlayConversation();
  Coroutine TypeLine(Text& target, std::string text);
  void StopTyping();
  void ShowOk();

  CoroutineHandle playRoutine;
};

}  // namespace rr
