#pragma once
// Preference keys that several screens share beyond PrefManager's core keys. Character
// selection and the raid unlock points meet in one key space: the unlock point of type
// "Player" with id N and character N read and write the same keys.
#include <string>
#include <string_view>

namespace rr::PrefKeys {

inline constexpr const char* PrivacyAccepted = "PrivacyAccepted";
inline constexpr const char* GDPRConsentAd = "GDPRConsentAd";
inline constexpr const char* DailyRewardCurrentDay = "DailyReward_CurrentDay";
inline constexpr const char* DailyRewardLastClaimDate = "DailyReward_LastClaimDate";  // UTC "yyyy-MM-dd"
inline constexpr const char* HasFreeSpin = "HasFreeSpin";
inline constexpr const char* Toturial = "Toturial";  // spelled as stored; the intro dialogue was seen
inline constexpr const char* FactoryCoin = "Coin";  // the checkpoint mode's cash, apart from "Coins"
inline constexpr const char* VibrationOn = "VibrationOn";

// "Trigger_{0}_{1}_Progress" and "Trigger_{0}_{1}_Unlocked": {0} the unlock point id, {1} its
// type name ("None", "Player", "Tool", "Pet", "Gun").
inline std::string TriggerProgress(int id, std::string_view typeName) {
  return "Trigger_" + std::to_string(id) + "_" + std::string(typeName) + "_Progress";
}
inline std::string TriggerUnlocked(int id, std::string_view typeName) {
  return "Trigger_" + std::to_string(id) + "_" + std::string(typeName) + "_Unlocked";
}
// "Trigger_{0}_Player_Progress" and "Trigger_{0}_Player_Unlocked" for character index {0}.
inline std::string PlayerProgress(int characterIndex) { return TriggerProgress(characterIndex, "Player"); }
inline std::string PlayerUnlocked(int characterIndex) { return TriggerUnlocked(characterIndex, "Player"); }

}  // namespace rr::PrefKeys
