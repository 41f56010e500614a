/*
 * Connects the checkpoint's buttons to the worker now being judged. OnEnable wires the three
 * decision buttons, and each decision first locks all of them, then passes control on: to the
 * salary manager, or to the worker found through the GameManager hub. The hub is looked up at the
 * moment of the click, so with no hub or worker a decision does no more than lock the buttons and,
 * for two of them, log. Pausing and going home can also be reached from outside, through the
 * callbacks Awake registers.
 */
#include "game/checkpoint/main_ui_manager.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/admob_ads_manager.h"
#include "game/checkpoint/game_manager.h"
#include "game/checkpoint/salary_ui_manager.h"
#include "game/checkpoint/worker_inventory.h"
#include "game/foundation/mode_hud.h"

namespace rr::checkpoint {

namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* g = object.get()) g->SetActive(shown);
}

void ShowInterstitial() {
  if (AdmobAdsManager* ads = AdmobAdsManager::Instance.get()) ads->ShowInterstitial();
}

// Null when there is no hub or no worker at the moment; callers must test the result.
WorkerInventory* CurrentWorker() {
  GameManager* hub = GameManager::Instance();
  return hub ? hub->CurrentWorker.get() : nullptr;
}

}  // namespace

// The home callback is fixed to build index 1, and restart is given no handler.
void MainUIManager::Awake() {
  // The menu's settings panel, standing in this scene, pauses and leaves through these.
  ModeHud::Register(*this, {.setPaused = [this](bool paused) { OnTapTogglePause(paused); },
                            .home = [this] { OnTapHome(1); },
                            .restart = {}});
}

void MainUIManager::OnEnable() {
  // The table refers to the button members themselves and pairs each with its handler, so a
  // further decision button needs one more row here, besides the two setters below.
  const struct {
    Ref<Button>& button;
    void (MainUIManager::*reaction)();
  } wiring[] = {{letPassButton, &MainUIManager::OnLetPass},
                {ShowerButton, &MainUIManager::OnShower},
                {policeButton, &MainUIManager::OnPolice}};
  for (const auto& w : wiring) {
    Button* button = w.button.get();
    if (!button) continue;
    button->interactable = false;
    // Removing first keeps repeated enabling from stacking listeners; otherwise a second enable
    // would make one click run its handler twice.
    button->onClick.RemoveAllListeners();
    // The lambda copies the handler pointer, because the table is gone by the time a click
    // arrives.
    button->onClick.AddListener(this, [this, reaction = w.reaction] { (this->*reaction)(); });
  }
}

void MainUIManager::SetDecisionButtons(bool interactable) {
  for (const Ref<Button>* b : {&letPassButton, &ShowerButton, &policeButton})
    if (Button* button = b->get()) button->interactable = interactable;
}

void MainUIManager::SetDecisionAnimations(bool on) {
  for (const Ref<Button>* b : {&letPassButton, &ShowerButton, &policeButton})
    if (Button* button = b->get()) button->attentionAnimation = on;
}

void MainUIManager::OnLetPass() {
  // Locked before anything else, so that a second click cannot add another decision for the same
  // worker.
  SetDecisionButtons(false);
  GameManager* hub = GameManager::Instance();
  // The worker is not told anything here; the salary manager takes over the rest of this decision.
  if (SalaryUIManager* salary = hub ? hub->salaryUIManager.get() : nullptr) salary->OnEnter();
}

void MainUIManager::OnShower() {
  SetDecisionButtons(false);
  // Calls the worker's LetPass directly, without the salary manager that OnLetPass goes through.
  if (WorkerInventory* worker = CurrentWorker()) worker->LetPass();
  Debug::Log("Worker flagged for inspection.", this);
}

void MainUIManager::OnPolice() {
  SetDecisionButtons(false);
  Debug::Log("Police called!", this);
  // The raid is asked for through the worker, so without a current worker none is started from
  // here.
  if (WorkerInventory* worker = CurrentWorker()) worker->PerformPoliceRaid();
}

// Both panels and the time scale follow the one flag, so repeating a call leaves the same state,
// though a repeated pause asks for another interstitial.
void MainUIManager::OnTapTogglePause(bool pause) {
  SetShown(GamePlayPanel, !pause);
  SetShown(PausePanel, pause);
  Time::SetTimeScale(pause ? 0.0f : 1.0f);
  if (pause) ShowInterstitial();
}

void MainUIManager::OnTapHome(int SceneName) {
  // Home can be chosen while paused, so the scale returns to 1 before the loading wait begins and
  // the next scene comes up.
  Time::SetTimeScale(1);
  if (WorkerInventory* worker = CurrentWorker()) Destroy(worker);
  SetShown(GamePlayPanel, false);
  SetShown(LoadingPanel, true);
  StartCoroutine(LoadAfterDelay(SceneName));
  ShowInterstitial();
}

Coroutine MainUIManager::LoadAfterDelay(int buildIndex) {
  co_await WaitForSeconds(LoadingSeconds);
  SceneManager::LoadScene(buildIndex);
}

void MainUIManager::Describe(Inspector& in) const {
  in.Field("letPassButton", letPassButton);
  in.Field("ShowerButton", ShowerButton);
  in.Field("policeButton", policeButton);
  in.Field("ScannerButton", ScannerButton);
  in.Field("LowCashPanel", LowCashPanel);
  in.Field("EnterSalaryPanel", EnterSalaryPanel);
  in.Field("SuspiciousActivityPanel", SuspiciousActivityPanel);
  in.Field("EmptyHandedPanel", EmptyHandedPanel);
  in.Field("MaxSalaryWarningPanel", MaxSalaryWarningPanel);
  in.Field("PausePanel", PausePanel);
  in.Field("GamePlayPanel", GamePlayPanel);
  in.Field("CompletePanel", CompletePanel);
  in.Field("LoadingPanel", LoadingPanel);
  in.Field("CompleteCoinsTxt", CompleteCoinsTxt);
}

}  // namespace rr::checkpoint
