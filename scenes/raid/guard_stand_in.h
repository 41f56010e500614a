#pragma once
// The owner of an enemy base until the guards arrive: it stands in its base, counts as a guard
// for everyone who asks, and keeps what its base tells it without acting on it.
#include <string>

#include "engine/core/component.h"
#include "game/foundation/i_character.h"
#include "game/foundation/i_owner.h"
#include "game/raid/bases/i_base_guard.h"

namespace rr {

class GuardStandIn final : public Behaviour, public IOwner, public ICharacter, public IBaseGuard {
 public:
  Ref<HomeBaseZone> homeBaseZone;  // the base it stands in
  Ref<PickableObject> carriedItem;  // never set: a stand-in steals nothing
  int theftsSeen = 0;               // intruders reported by its base

  // IOwner
  void OnItemPlaced(int) override {}
  void OnUnauthorizedAccess(Transform&) override {}
  std::string GetOwnerName() const override { return "Enemy Base"; }
  // ICharacter
  CharacterKind GetCharacterKind() const override { return CharacterKind::Guard; }
  HomeBaseZone* GetOwnBase() const override { return homeBaseZone.get(); }
  // IBaseGuard
  void SetHomeBaseZone(HomeBaseZone* zone) override { homeBaseZone = zone; }
  void OnTheftDetected(Transform&) override { ++theftsSeen; }
  void OnIntruderExit(Transform&) override {}
  PickableObject* GetCarriedItem() const override { return carriedItem.get(); }
  void ClearCarriedItem() override { carriedItem.reset(); }

  void Describe(Inspector& in) const override;
};

}  // namespace rr
