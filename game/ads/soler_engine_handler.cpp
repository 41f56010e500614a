/*
 * Starts the SDK from a delayed invoke and logs its answers through Write, which adds the prefix.
 * InitSDK fills the configuration, registers the deep-link handler, hands over the launch link,
 * then makes the SDK's pre-start and start calls in that order. Answers come back through lambdas
 * that hold a Ref to this component, so one arriving after the component is gone is dropped.
 */
#include "game/ads/soler_engine_handler.h"

#include <exception>

#include "engine/core/debug.h"
#include "engine/platform/application.h"
#include "game/ads/attribution_log_text.h"

namespace rr {

void SolerEngineHandler::OnEnable() { Invoke("InitSDK", [this] { InitSDK(); }, InitDelay); }

void SolerEngineHandler::Write(std::string_view text) {
  std::string line(SolarEngineDemoLOG);
  line += text;
  Debug::Log(line, this);
}

void SolerEngineHandler::InitSDK() {
  Write(" init click");

  SolarEngine::TencentAdvertisingParams tencent;
  tencent.user_action_set_id = 1234567;
  tencent.secret_key = "";
  tencent.appid = "";
  tencent.tencentSdkIsAutoTrack = true;
  SolarEngine::MiniGameParams miniGame;
  miniGame.unionid = "unionid";
  miniGame.openid = "openid";
  miniGame.anonymous_openid = "anonymous_openid";
  miniGame.isInitTencentAdvertisingGameSDK = true;
  miniGame.reportingToTencentSdk = 1;
  miniGame.tencentAdvertisingParams = tencent;

  SolarEngine::Config config;
  config.miniGameParams = miniGame;
  config.isDebugModel = false;
  config.logEnabled = true;
  config.isGDPRArea = false;
  config.isCoppaEnabled = false;
  config.isKidsAppEnabled = false;
  config.isEnable2GReporting = false;
  config.delayDeeplinkEnable = false;
  config.attAuthorizationWaitingInterval = 120;
  config.caid = "";
  // The lambdas capture this Ref instead of the bare pointer, because the SDK may keep them longer
  // than the component lives. Each one tests it before the call.
  const Ref<SolerEngineHandler> self(this);
  config.attributionCallback = [self](int code, const SolarEngineMap* attribution) {
    if (SolerEngineHandler* h = self.get()) h->attributionCallback(code, attribution);
  };
  config.initCompletedCallback = [self](int code) {
    if (SolerEngineHandler* h = self.get()) h->initSuccessCallback(code);
  };

  // The SDK's failures never reach the player; the start simply stops.
  try {
    // Registered before the link is handed over, so an answer to that link finds its handler in
    // place.
    SolarEngine::Analytics::deeplinkCompletionHandler([self](int code, const SolarEngineMap* data) {
      if (SolerEngineHandler* h = self.get()) h->deeplinkCallback(code, data);
    });
    // Once per run: a scene loaded again starts the SDK without the link it already had.
    handleSchemeUrl(Application::TakeLaunchURL());
    // An exception while handing over the link skips both calls, and one from this call skips the
    // next.
    SolarEngine::Analytics::preInitSeSdk(AppKey);
    SolarEngine::Analytics::initSeSdk(AppKey, config);
  } catch (const std::exception& e) {
    Debug::LogWarning(std::string(SolarEngineDemoLOG) + "start failed: " + e.what(), this);
  }
}

void SolerEngineHandler::handleSchemeUrl(const std::string& url) { SolarEngine::Analytics::handleDeepLinkUrl(url); }

void SolerEngineHandler::deeplinkCallback(int code, const SolarEngineMap* data) {
  // Object accepts a null map, so an answer without data still gives a line, such as "0 null" for
  // code 0.
  Write(std::to_string(code) + " " + AttributionLogText::Object(data));
}

void SolerEngineHandler::attributionCallback(int code, const SolarEngineMap* attribution) {
  Write(" errorCode : " + std::to_string(code));
  // Any code but 0 leaves just the code line above, even when a map came with it.
  if (code != 0 || !attribution) return;
  std::size_t written = 0;
  for (const auto& [key, value] : *attribution) {
    // The test uses the count before the increment: 40 entries give 32 lines and then "8 more",
    // while exactly 32 give no count line.
    if (written++ == AttributionLogText::MaxEntryLines) {
      Write(" attribution : " + AttributionLogText::Entry("\u2026", std::to_string(attribution->size() - AttributionLogText::MaxEntryLines) + " more"));
      break;
    }
    Write(" attribution : " + AttributionLogText::Entry(key, value));
  }
}

void SolerEngineHandler::initSuccessCallback(int code) { Write("initSuccessCallback  code : " + std::to_string(code)); }

void SolerEngineHandler::Describe(Inspector& in) const {
  in.Field("AppKey", AppKey);
  in.Field("SolarEngineDemoLOG", SolarEngineDemoLOG);
}

}  // namespace rr
