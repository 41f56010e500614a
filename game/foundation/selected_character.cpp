/*
 * Picks the starting character from the stored index, checking the range before the unlock flag,
 * and falls back to index 0 if either test fails.
 */
#include "game/foundation/selected_character.h"

#include "engine/platform/player_prefs.h"
#include "game/foundation/pref_keys.h"

namespace rr {

bool SelectedCharacter::IsUnlocked(int index) {
  return index == 0 || PlayerPrefs::GetInt(PrefKeys::PlayerUnlocked(index), 0) == 1;
}

int SelectedCharacter::StartIndex(int count) {
  const int stored = PlayerPrefs::GetInt(Key, 0);
  if (stored < 0 || stored >= count) return 0;
  return IsUnlocked(stored) ? stored : 0;
}

}  // namespace rr
