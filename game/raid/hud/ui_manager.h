#pragma once
// The raid HUD: the game state with its pause event, the coin counter, the action buttons and
// hints other parts show and hide, the rewarded-coin buttons, restart, and the way back to the
// menu behind a loading panel. One per raid scene.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/signal.h"

namespace rr {

class Button;
class Text;

enum class GameState : std::int32_t { None = 0, Playing = 1, Paused = 2, GameOver = 3 };
std::string_view ToString(GameState state);

class UiManager final : public Behaviour {
 public:
  static constexpr float LoadingSeconds = 8;
  static constexpr const char* MenuScene = "MainMenu";

  // The HUD of the loaded raid scene; null when none.
  static UiManager* Instance();
  // Raised on every change of the game state, true exactly when the new state is Paused. It
  // outlives scenes: keep the ScopedConnection as a member and disconnect it in OnDisable.
  static inline Signal<bool> OnGamePaused;

  Ref<GameObject> GamePlayPanel;
  Ref<GameObject> PausePanel;
  Ref<GameObject> LoadingPanel;
  Ref<Button> PickBtn;
  Ref<Button> BuyBtn;
  Ref<Button> SellBtn;
  Ref<Button> UnlockPlayerOnRewardBtn;
  Ref<Button> UnlockToolOnRewardBtn;
  Ref<Button> BaseOpenBtn;
  Ref<Text> CoinTxt;
  Ref<GameObject> BaseCampTxt;
  Ref<GameObject> LowCashTxt;
  // The short note that a coin video could not be shown, or paid nothing because it was not
  // watched to the end; shown for NoticeSeconds.
  Ref<Text> VideoNoticeTxt;
  static constexpr float NoticeSeconds = 2.5f;
  static constexpr const char* NoVideoNotice = "No video right now";
  static constexpr const char* NoRewardNotice = "Video closed early: no reward";
  // Coins granted by the free-coins and the double-coins videos.
  int freeCoinsReward = 1000;
  int doubleCoinsReward = 150;

  GameState GetGameState() const { return gameState; }
  // Setting the current value again does nothing and raises nothing.
  void SetGameState(GameState value);

  // Button handlers.
  void GetFreeCoinsonReward();
  void OnTap2xCoins();
  void OnTapRestart();
  void OnTapHome();
  void ShowInter();

  // Shows the loading panel for 8 seconds, hides it, then calls onComplete.
  Coroutine LoadingManager(std::function<void()> onComplete);

  void Awake() override;
  void Start() override;
  void Describe(Inspector& in) const override;

 private:
  void ShowCoins();
  // The coin reward of a video: the callback goes into the slot first, then the video is asked
  // for; the player hears when none can be shown and when it closes unpaid.
  void RequestCoinVideo(int amount, bool staysInSlot);
  void ShowVideoNotice(const char* text);
  Coroutine HideVideoNotice();
  Coroutine NoticeIfUnpaid(std::shared_ptr<bool> paid);
  GameState gameState = GameState::None;
  CoroutineHandle noticeTimer_;
};

}  // namespace rr
