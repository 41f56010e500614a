/*
 * Holds trust between 0 and maxTrust as thieves escape or are caught, mirrors it on the slider,
 * and asks for a police raid when an escape leaves it low.
 */
#include "game/checkpoint/trust_meter_manager.h"

#include <algorithm>

#include "engine/ui/slider.h"
#include "game/checkpoint/game_manager.h"
#include "game/checkpoint/police_raid_manager.h"

namespace rr::checkpoint {

void TrustMeterManager::Start() {
  trust = maxTrust;
  UpdateUI();
}

void TrustMeterManager::UpdateUI() {
  // The slider gets a fraction, so 80 of 100 shows as 0.8; a maxTrust of 0 shows as 0 and avoids
  // the division.
  if (Slider* slider = trustSlider.get())
    slider->SetValue(maxTrust != 0 ? static_cast<float>(trust) / static_cast<float>(maxTrust) : 0.0f);
}

void TrustMeterManager::ThiefEscaped() {
  trust = std::max(0, trust - trustLossPerThief);
  UpdateUI();
  // Tested after each escape, so further escapes at or below the threshold ask again.
  if (trust > RaidThreshold) return;
  GameManager* hub = GameManager::Instance();
  if (PoliceRaidManager* police = hub ? hub->policeRaidManager.get() : nullptr) police->TryTriggerRaid(false);
}

void TrustMeterManager::ThiefCaught() {
  trust = std::min(maxTrust, trust + trustGainPerCatch);
  UpdateUI();
}

void TrustMeterManager::Describe(Inspector& in) const {
  in.Field("trustSlider", trustSlider);
  in.Field("maxTrust", maxTrust);
  in.Field("trust", trust);
  in.Field("trustLossPerThief", trustLossPerThief);
  in.Field("trustGainPerCatch", trustGainPerCatch);
}

}  // namespace rr::checkpoint
