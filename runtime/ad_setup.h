#pragma once
// The runtime's side of the simulated ad network: settings from the command line and scripted
// answers for the headless presenter.
#include <string>

#include "runtime/run_options.h"
#include "runtime/script.h"

namespace rr {

// Applies --ads to the current world's network. False (with *error) for bad settings.
bool ConfigureAds(const RunOptions& options, std::string* error);
// Goes to the ad on screen, or the next one shown.
void AnswerScriptedAd(script::Ad::Answer answer);

}  // namespace rr
