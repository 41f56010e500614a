#pragma once
// The first scene's loading screen: it loads the main menu (build index 1) in the background,
// offers the first app-open ad at 8 s and lets the menu take over at 10 s, or as soon as its
// load completes when that is later. The privacy panel's accept button stores and flushes
// "PrivacyAccepted"; its policy link opens the address the button gives.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "game/ads/privacy_acceptor.h"

namespace rr {

class AsyncOperation;
class Image;
class Text;

class SplashScript final : public Behaviour, public IPrivacyAcceptor {
 public:
  static constexpr const char* PrivacyAcceptedKey = "PrivacyAccepted";
  static constexpr int MenuSceneIndex = 1;
  static constexpr float AppOpenDelay = 8;   // seconds after the sequence starts
  static constexpr float SwitchDelay = 10;   // seconds before the menu may take over

  static inline Ref<SplashScript> Instance;

  Ref<GameObject> privacyPanel;
  Ref<GameObject> LoadingPanel;
  std::shared_ptr<AsyncOperation> asyncLoad;  // made once
  bool isLoading = false;                     // the sequence has started

  // Screen set-up: on a launch without "PrivacyAccepted" = 1 the privacy panel stands in for
  // the loading screen until it is accepted (the sequence runs underneath either way).
  bool showPrivacyUntilAccepted = true;
  Ref<Image> loadingBar;    // the loading screen's bar, filled over the 10 s wait
  Ref<Text> loadingText;    // its percent

  // The privacy panel's buttons; the ad service also accepts privacy here once the consent form
  // reports the user's consent.
  void OnAcceptPrivacy() override;
  void OnPrivacyPolicyClicked(const std::string& privacyURL);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void Describe(Inspector& in) const override;

 private:
  void ShowPrivacyPanel();
  void StartSplashScreen();
  void ShowAppOpen();
  Coroutine LoadSceneAsync();

  float waited_ = 0;  // seconds of the sequence so far, for the bar
};

}  // namespace rr
