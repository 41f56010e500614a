#pragma once
// Which character a play mode starts with. The menu's character panel stores the browsed
// character's index under Key (its PlayerData); a mode starts with that character when it is
// unlocked (the shared "Trigger_{i}_Player_Unlocked" flag), and with the first one otherwise.
namespace rr {

class SelectedCharacter {
 public:
  SelectedCharacter() = delete;

  static constexpr const char* Key = "SelectedPlayer";

  // Index into a mode's count characters: the stored one when it is in 0..count-1 and unlocked
  // (index 0 always counts as unlocked), else 0. 0 for count <= 0.
  static int StartIndex(int count);
  static bool IsUnlocked(int index);
};

}  // namespace rr
