/*
 * Holds the raid's game state and the HUD actions around it. Awake publishes the instance and
 * registers callbacks through which the coin text and the menu's settings panel reach this object;
 * state changes then go through SetGameState, which notifies OnGamePaused listeners. The two coin
 * buttons share RequestCoinVideo, where a reward callback and a closed callback work on one shared
 * paid flag to decide whether a notice is due. Notices and the loading panel are timed by
 * coroutines.
 */
#include "game/raid/hud/ui_manager.h"

#include <utility>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/admob_ads_manager.h"
#include "game/foundation/coin_counters.h"
#include "game/foundation/game_sfx_manager.h"
#include "game/foundation/mode_hud.h"
#include "game/foundation/pref_manager.h"
#include "game/raid/hud/vantorra_game_manager.h"

namespace rr {

namespace {
Ref<UiManager> instance;

void ButtonClickSound() {
  if (GameSfxManager* sfx = GameSfxManager::Instance.get()) sfx->PlayRandom();
}
void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* g = object.get()) g->SetActive(shown);
}
}  // namespace

std::string_view ToString(GameState state) {
  switch (state) {
    case GameState::None: return "None";
    case GameState::Playing: return "Playing";
    case GameState::Paused: return "Paused";
    case GameState::GameOver: return "GameOver";
  }
  // Reached only by a number outside the enum, for example one cast from an integer.
  return "Unknown";
}

UiManager* UiManager::Instance() { return instance.get(); }

void UiManager::Awake() {
  instance = this;
  CoinCounters::Register(*this, [this](const std::string& text) {
    if (Text* t = CoinTxt.get()) t->text = text;
  });
  // The menu's settings panel, standing in the raid, pauses and leaves through these.
  ModeHud::Register(*this, {.setPaused = [this](bool paused) { SetGameState(paused ? GameState::Paused : GameState::Playing); },
                            .home = [this] { OnTapHome(); },
                            .restart = [this] { OnTapRestart(); }});
}

void UiManager::Start() { ShowCoins(); }

void UiManager::ShowCoins() {
  if (Text* t = CoinTxt.get()) t->text = PrefManager::FormatCoins(PrefManager::Coins());
}

void UiManager::SetGameState(GameState value) {
  if (value == gameState) return;
  // Stored before the event is raised, so a listener that calls GetGameState already sees the new
  // value. Going from Playing to GameOver also raises the event, with false.
  gameState = value;
  OnGamePaused.Emit(value == GameState::Paused);
}

// ---- Buttons ----

void UiManager::GetFreeCoinsonReward() {
  Debug::Log("Get Free Coins", this);
  RequestCoinVideo(freeCoinsReward, false);
}

void UiManager::OnTap2xCoins() {
  ButtonClickSound();
  // Stays in the slot: a later rewarded video that nobody else claims pays it again.
  RequestCoinVideo(doubleCoinsReward, true);
}

void UiManager::RequestCoinVideo(int amount, bool staysInSlot) {
  AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
  if (!ads) return;
  // Shared by both callbacks and the later coroutine, all of which outlive this call, so a local
  // bool would not do.
  auto paid = std::make_shared<bool>(false);
  // Captures no HUD, so the coins are credited even if the raid scene is gone by the time the
  // reward arrives.
  AdmobAdsManager::NotifyReward = [amount, staysInSlot, paid] {
    *paid = true;
    PrefManager::AddCoins(amount, CoinCause::VideoReward);
    PrefManager::Save();  // credited for good, whatever happens next
    if (!staysInSlot) AdmobAdsManager::NotifyReward = nullptr;
  };
  const Ref<UiManager> self(this);
  AdmobAdsManager::NotifyRewardedAdClosed = [self, paid] {
    AdmobAdsManager::NotifyRewardedAdClosed = nullptr;
    // The notice needs a living HUD to run its coroutine. If the reward has already been reported,
    // no wait is started.
    if (UiManager* hud = self.get(); hud && !*paid) hud->StartCoroutine(hud->NoticeIfUnpaid(paid));
  };
  // When no video can be shown there will be no closing to react to, so the closed callback is
  // taken out and the player is told at once.
  if (!ads->ShowRewardedAd()) {
    AdmobAdsManager::NotifyRewardedAdClosed = nullptr;
    ShowVideoNotice(NoVideoNotice);
  }
}

// The reward may be reported just after the video closes: give it a moment before saying none came.
Coroutine UiManager::NoticeIfUnpaid(std::shared_ptr<bool> paid) {
  // The flag is read again after the wait, so a reward that arrives within these 0.3 seconds
  // suppresses the notice. Real time keeps the wait independent of the game's time scale.
  co_await WaitForSecondsRealtime(0.3f);
  if (!*paid) ShowVideoNotice(NoRewardNotice);
}

void UiManager::ShowVideoNotice(const char* text) {
  Text* notice = VideoNoticeTxt.get();
  if (!notice) return;
  notice->text = text;
  notice->gameObject()->SetActive(true);
  // The old timer has to end first. If a second notice came 2 seconds after the first, the first
  // timer would hide it after half a second instead of the full 2.5.
  StopCoroutine(noticeTimer_);
  noticeTimer_ = StartCoroutine(HideVideoNotice());
}

Coroutine UiManager::HideVideoNotice() {
  co_await WaitForSecondsRealtime(NoticeSeconds);
  if (Text* notice = VideoNoticeTxt.get()) notice->gameObject()->SetActive(false);
}

void UiManager::OnTapRestart() {
  ButtonClickSound();
  SetShown(PausePanel, false);
  SetShown(GamePlayPanel, true);
  if (VantorraGameManager* manager = VantorraGameManager::Instance()) manager->StartGame();
  // Empties the reward slot, including the double-coins callback that otherwise stays there, so
  // videos after a restart do not pay it.
  AdmobAdsManager::NotifyReward = nullptr;
}

void UiManager::OnTapHome() {
  ButtonClickSound();
  SetShown(PausePanel, false);
  SetShown(GamePlayPanel, false);
  // The scene changes only when the loading time is over; until then this HUD has to stay alive to
  // run the coroutine.
  StartCoroutine(LoadingManager([] { SceneManager::LoadScene(MenuScene); }));
}

void UiManager::ShowInter() {
  if (AdmobAdsManager* ads = AdmobAdsManager::Instance.get()) ads->ShowInterstitial();
}

// onComplete is taken by value, so the coroutine owns it across the wait after the caller's
// temporary is gone. An empty one is allowed and skipped.
Coroutine UiManager::LoadingManager(std::function<void()> onComplete) {
  SetShown(LoadingPanel, true);
  co_await WaitForSeconds(LoadingSeconds);
  SetShown(LoadingPanel, false);
  if (onComplete) onComplete();
}

void UiManager::Describe(Inspector& in) const {
  in.Enum("gameState", ToString(gameState));
  in.Field("GamePlayPanel", GamePlayPanel);
  in.Field("PausePanel", PausePanel);
  in.Field("LoadingPanel", LoadingPanel);
  in.Field("PickBtn", PickBtn);
  in.Field("BuyBtn", BuyBtn);
  in.Field("SellBtn", SellBtn);
  in.Field("UnlockPlayerOnRewardBtn", UnlockPlayerOnRewardBtn);
  in.Field("UnlockToolOnRewardBtn", UnlockToolOnRewardBtn);
  in.Field("BaseOpenBtn", BaseOpenBtn);
  in.Field("CoinTxt", CoinTxt);
  in.Field("BaseCampTxt", BaseCampTxt);
  in.Field("LowCashTxt", LowCashTxt);
  in.Field("VideoNoticeTxt", VideoNoticeTxt);
  in.Field("freeCoinsReward", freeCoinsReward);
  in.Field("doubleCoinsReward", doubleCoinsReward);
  in.Field("OnGamePausedListeners", static_cast<int>(OnGamePaused.size()));
}

}  // namespace rr
