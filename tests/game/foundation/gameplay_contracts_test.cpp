/*
 * Checks the small contracts that gameplay code shares. Attack and hit types map to blend values
 * between 0 and 1, enum values have printable names, and KindOf tells which sort of character
 * stands behind an owner or a game object. The fake classes below implement just enough of the
 * interfaces to be asked.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/foundation/character_animation.h"
#include "game/foundation/i_character.h"
#include "game/foundation/i_impact_receiver.h"

namespace rr {
namespace {

TEST(GameplayContractsTest, BlendValuesSpreadOverTheDeclaredValues) {
  // Six attack types cover the range in steps of 1/5, so Bat at position 2 gives 0.4. The three
  // hit types below step by 1/2.
  const std::pair<AttackType, float> attacks[] = {{AttackType::Punch, 0.0f}, {AttackType::Kick, 0.2f},
                                                  {AttackType::Bat, 0.4f},   {AttackType::Axe, 0.6f},
                                                  {AttackType::Shovel, 0.8f}, {AttackType::Wrench, 1.0f}};
  for (auto [type, blend] : attacks) EXPECT_FLOAT_EQ(NormalizeAttackType(type), blend) << ToString(type);
  // EXPECT_FLOAT_EQ allows a small rounding error, so the two ends are checked again for exact
  // values.
  EXPECT_EQ(NormalizeAttackType(AttackType::Punch), 0.0f);
  EXPECT_EQ(NormalizeAttackType(AttackType::Wrench), 1.0f);
  EXPECT_EQ(NormalizeHitType(HitType::Light), 0.0f);
  EXPECT_EQ(NormalizeHitType(HitType::Heavy), 0.5f);
  EXPECT_EQ(NormalizeHitType(HitType::Knockdown), 1.0f);
  // A number outside the declared states must still give a printable name.
  EXPECT_EQ(ToString(static_cast<State>(99)), "Unknown");
  EXPECT_EQ(ToString(State::ReturnToBase), "ReturnToBase");
}

// One component that carries all three interfaces, so it can be reached as an owner, as a
// character or through its game object.
class FakeGuard : public Behaviour, public IOwner, public ICharacter, public IImpactReceiver {
 public:
  void OnItemPlaced(int) override {}
  void OnUnauthorizedAccess(Transform&) override {}
  std::string GetOwnerName() const override { return "Enemy Base"; }
  CharacterKind GetCharacterKind() const override { return CharacterKind::Guard; }
  HomeBaseZone* GetOwnBase() const override { return nullptr; }
  void TakeHit(AttackType, const Vector3&, const Vector3&) override {}
};
// An owner that is not a character, for which KindOf has to answer None.
class NotACharacterOwner : public IOwner {
 public:
  void OnItemPlaced(int) override {}
  void OnUnauthorizedAccess(Transform&) override {}
  std::string GetOwnerName() const override { return "Nobody"; }
};
class Prop : public Behaviour {};

TEST(GameplayContractsTest, KindIsAskedOfOwnersAndObjects) {
  World world;
  GameObject* guardObject = GameObject::Create("Guard");
  auto* guard = guardObject->AddComponent<FakeGuard>();
  GameObject* prop = GameObject::Create("Crate");
  prop->AddComponent<Prop>();
  NotACharacterOwner stranger;

  EXPECT_EQ(KindOf(static_cast<IOwner*>(guard)), CharacterKind::Guard);
  EXPECT_EQ(KindOf(guardObject), CharacterKind::Guard);
  EXPECT_EQ(KindOf(prop), CharacterKind::None);
  EXPECT_EQ(KindOf(&stranger), CharacterKind::None);
  // The casts choose the overload, since a bare nullptr would fit both pointer types. A null of
  // either type gives None.
  EXPECT_EQ(KindOf(static_cast<IOwner*>(nullptr)), CharacterKind::None);
  EXPECT_EQ(KindOf(static_cast<const GameObject*>(nullptr)), CharacterKind::None);
  // Components can be looked up by an interface that is not itself a Behaviour.
  EXPECT_EQ(guardObject->GetComponent<IImpactReceiver>(), guard);
}

}  // namespace
}  // namespace rr
