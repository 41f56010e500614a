#include "runtime/ad_setup.h"

#include "sdk/simulated_ad_network.h"

namespace rr {

bool ConfigureAds(const RunOptions& options, std::string* error) {
  // Reachability is the platform's (Application::SetOfflineMode), which the network reads.
  SimulatedAdNetwork& network = SimulatedAdNetwork::Get();
  std::string why;
  if (!network.Configure(options.ads, &why)) {
    if (error) *error = "--ads: " + why;
    return false;
  }
  return true;
}

void AnswerScriptedAd(script::Ad::Answer answer) {
  PresenterAnswer a = PresenterAnswer::Watch;
  if (answer == script::Ad::Answer::Close) a = PresenterAnswer::Close;
  if (answer == script::Ad::Answer::Fail) a = PresenterAnswer::Fail;
  SimulatedAdNetwork::Get().scriptedPresenter().Answer(a);
}

}  // namespace rr
