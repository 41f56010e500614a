/*
 * Connects the runner's options, scripts and dumps to the simulated ad network. ConfigureAds
 * passes the settings in, AnswerScriptedAd steers the presenter that stands in for a viewer, and
 * WriteAdState reads back what is on screen without changing it.
 */
#include "runtime/ad_setup.h"

#include "engine/core/world.h"
#include "runtime/json_writer.h"
#include "sdk/mobile_ads_sdk.h"
#include "sdk/simulated_ad_network.h"

namespace rr {

bool ConfigureAds(const RunOptions& options, std::string* error) {
  // Reachability is the platform's (Application::SetOfflineMode), which the network reads.
  SimulatedAdNetwork& network = SimulatedAdNetwork::Get();
  std::string why;
  if (!network.Configure(options.ads, &why)) {
    // Callers may pass null for error; the prefix names the option at fault.
    if (error) *error = "--ads: " + why;
    return false;
  }
  return true;
}

void AnswerScriptedAd(script::Ad::Answer answer) {
  // Watch is the default, so an answer other than Close or Fail lets the ad play out.
  PresenterAnswer a = PresenterAnswer::Watch;
  if (answer == script::Ad::Answer::Close) a = PresenterAnswer::Close;
  if (answer == script::Ad::Answer::Fail) a = PresenterAnswer::Fail;
  SimulatedAdNetwork::Get().scriptedPresenter().Answer(a);
}

// Both keys are written in every case, so readers of a dump can rely on them: null means no
// full-screen ad, and an empty array no banners or no SDK.
void WriteAdState(JsonWriter& out, World& world) {
  out.Key("ads");
  out.BeginObject();
  out.Key("fullScreen");
  const SimulatedAdNetwork* network = world.FindSystem<SimulatedAdNetwork>();
  if (const AdImpression* up = network ? network->adOnScreen() : nullptr) {
    out.BeginObject();
    out.Key("format");
    out.String(SettingsName(up->format));
    out.Key("adUnitId");
    out.String(up->adUnitId);
    out.EndObject();
  } else {
    out.Null();
  }
  out.Key("banners");
  out.BeginArray();
  if (const MobileAdsSdk* sdk = world.FindSystem<MobileAdsSdk>())
    for (const BannerInfo& b : sdk->Banners()) {
      out.BeginObject();
      out.Key("adUnitId");
      out.String(b.adUnitId);
      out.Key("size");
      // An adaptive banner has no fixed size to print; others read like 320x50.
      out.String(b.size.adaptive ? "adaptive" : std::to_string(b.size.width) + "x" + std::to_string(b.size.height));
      out.Key("position");
      out.String(ToString(b.position));
      out.Key("loaded");
      out.Bool(b.loaded);
      out.Key("shown");
      out.Bool(b.onScreen());
      out.EndObject();
    }
  out.EndArray();
  out.EndObject();
}

}  // namespace rr
