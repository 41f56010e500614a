#pragma once
// The raid HUD: the game state with its pause event, the coin counter, the action buttons and
// hints other parts show and hide, the rewarded-coin buttons, restart, and the way back to the
// menu behind a loading panel. One per raid scene.
#include <cstdint>
#include <functional>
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
  GameState gameState = GameState::None;
};

}  // namespace rr
