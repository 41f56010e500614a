#pragma once
// The runtime's side of the simulated ad network: settings from the command line, scripted
// answers for the headless presenter, and what is on screen for dumps.
#include <string>

#include "runtime/run_options.h"
#include "runtime/script.h"

namespace rr {

class JsonWriter;
class World;

// Applies --ads to the current world's network. False (with *error) for bad settings.
bool ConfigureAds(const RunOptions& options, std::string* error);
// Goes to the ad on screen, or the next one shown.
void AnswerScriptedAd(script::Ad::Answer answer);
// "ads": the full-screen ad on screen (its format and unit, or null) and every banner view with
// its unit, size, place and whether it is loaded and shown.
void WriteAdState(JsonWriter& out, World& world);

}  // namespace rr
