#pragma once
// Starts the attribution SDK with the application's key two seconds after it is enabled (so
// again each time its scene loads), hands it the deep link the application was opened with, and
// writes the SDK's answers to the debug log at information level, each line after the prefix
// "QuelvaneSolarEngine: ". Deep-link data and attribution entries are written through the JSON
// writer, escaped and bounded. The launch link is handed over once per application run
// (Application::TakeLaunchURL); later starts hand over an empty address. It has no effect on
// play.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "sdk/solar_engine_sdk.h"

namespace rr {

class SolerEngineHandler final : public Behaviour {
 public:
  std::string AppKey;  // from the scene
  static constexpr std::string_view SolarEngineDemoLOG = "QuelvaneSolarEngine: ";
  static constexpr float InitDelay = 2.0f;  // seconds of game time after the component is enabled

  void OnEnable() override;
  void InitSDK();

  // The SDK's answers.
  void deeplinkCallback(int code, const SolarEngineMap* data);
  void attributionCallback(int code, const SolarEngineMap* attribution);
  void initSuccessCallback(int code);

  void Describe(Inspector& in) const override;

 private:
  void handleSchemeUrl(const std::string& url);
  void Write(std::string_view text);
};

}  // namespace rr
