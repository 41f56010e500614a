#pragma once
// Which kind of character stands behind an IOwner or a collider's object, and its own base.
// Both character controllers implement ICharacter next to IOwner and IImpactReceiver.
#include "engine/core/game_object.h"
#include "game/foundation/i_owner.h"

namespace rr {

class HomeBaseZone;

enum class CharacterKind { None, Player, Guard };

class ICharacter {
 public:
  virtual ~ICharacter() = default;
  virtual CharacterKind GetCharacterKind() const = 0;
  // The player's zone or the guard's HomeBaseZone; null while it is not wired.
  virtual HomeBaseZone* GetOwnBase() const = 0;
};

// Null when the owner, or the object (itself, not its parents), is no character.
inline ICharacter* CharacterOf(IOwner* owner) { return dynamic_cast<ICharacter*>(owner); }
inline ICharacter* CharacterOf(const GameObject* object) {
  return object ? object->GetComponent<ICharacter>() : nullptr;
}
inline CharacterKind KindOf(IOwner* owner) {
  ICharacter* c = CharacterOf(owner);
  return c ? c->GetCharacterKind() : CharacterKind::None;
}
inline CharacterKind KindOf(const GameObject* object) {
  ICharacter* c = CharacterOf(object);
  return c ? c->GetCharacterKind() : CharacterKind::None;
}

}  // namespace rr
