/*
 * Checks which character a run starts with. Each row writes a stored index and that index's
 * unlocked flag into an emptied store, then compares StartIndex for a given character count with
 * the expected index, which is 0 unless the stored one is accepted.
 */
#include "game/foundation/selected_character.h"

#include <gtest/gtest.h>

#include "engine/platform/player_prefs.h"

namespace rr {
namespace {

TEST(SelectedCharacterTest, TheStoredCharacterStartsOnlyWhenInRangeAndUnlocked) {
  struct Case {
    const char* what;
    int stored;        // -100: no key
    int unlockedFlag;  // of the stored index; -100: no key
    int count;
    int start;
  } cases[] = {
      {"nothing stored", -100, -100, 4, 0},
      {"unlocked", 2, 1, 4, 2},
      {"locked", 2, 0, 4, 0},
      {"a flag other than 1 is locked", 2, 2, 4, 0},
      {"past the last", 7, 1, 4, 0},
      {"negative", -2, 1, 4, 0},
      {"the first needs no flag", 0, -100, 4, 0},
      {"no characters", 0, -100, 0, 0},
  };
  for (const Case& c : cases) {
    PlayerPrefs::DeleteAll();
    if (c.stored != -100) PlayerPrefs::SetInt(SelectedCharacter::Key, c.stored);
    // The key uses the stored index itself, so the row with 7 of 4 has its flag set and must be
    // refused for its range alone.
    if (c.unlockedFlag != -100) PlayerPrefs::SetInt("Trigger_" + std::to_string(c.stored) + "_Player_Unlocked", c.unlockedFlag);
    EXPECT_EQ(SelectedCharacter::StartIndex(c.count), c.start) << c.what;
  }
  PlayerPrefs::DeleteAll();
}

}  // namespace
}  // namespace rr
