/*
 * Plays thefts in a small simulated world: a guard picks loot in another base, carries it home,
 * and loses it or gives it up when it is hit, locked out or left without a slot. Build comes
 * first, because the helpers work on the bases it makes, and Rotate, where a test wants a
 * rotation, comes before Begin. Stock and Hand put an item straight into a slot or a guard's hand,
 * so that a test can begin in the middle of a theft. The tests that loop over cases tear the scene
 * down and call SetUp again after each one.
 */
#include <gtest/gtest.h>

#include "game/raid/bases/base_slot_manager.h"
#include "game/raid/guards/base_guard_controller.h"
#include "tests/game/raid/fight_fixture.h"

namespace rr::testing {
namespace {

// The player's base in the south, two guard bases in the north; the rotation opens the west
// base first (list order), which is guard West's own.
class StealTest : public FightFixture {
 protected:
  // The slot counts are parameters so that a test can fill a base with a single item. Each guard
  // starts 2 m in front of its own base, at z 12 against z 14, while the player's base lies far to
  // the south at z -12.
  void Build(int playerSlots = 4, int westSlots = 4) {
    player = MakeFighter({0, 0, -30});
    mine = MakeBase("PlayerBase", player, playerSlots, {}, {0, 0, -12});
    west = MakeBaseGuard("West", {-12, 0, 12});
    east = MakeBaseGuard("East", {12, 0, 12});
    westBase = MakeBase("WestBase", west, westSlots, {}, {-12, 0, 14});
    eastBase = MakeBase("EastBase", east, 4, {}, {12, 0, 14});
    for (HomeBaseZone* b : {mine, westBase, eastBase}) {
      World::BuildScope scope(world);
      // The target point is a child at the base's own origin, so it moves along when a test moves
      // the base.
      GameObject* spot = GameObject::Create(b->gameObject()->name + "Target", b->transform());
      spot->transform()->SetLocalPosition({0, 0, 0});
      b->BaseTargetPos = spot->transform();
    }
  }
  BaseCycleManager* Rotate() { return MakeCycle(mine, {westBase, eastBase}); }

  // An item standing in slot i of base, belonging to the base's owner.
  PickableObject* Stock(HomeBaseZone& base, int i, const std::string& name) {
    PickableObject* item = MakeItem(name, 100);
    BaseSlotManager* slot = base.SlotAt(i);
    // The link between item and slot is kept on both sides and in the base's occupied flag, and
    // the tests read all three, so they have to be set together. Secure also names the owner; a
    // test that wants another one overwrites baseOwner afterwards.
    item->Secure(slot->transform(), base.GetOwnerInterface());
    item->CurrentSlot = slot;
    slot->currentObject = item;
    base.SetOccupied(i, true);
    return item;
  }
  // The guard holding item, as a pick-up leaves it.
  static void Hand(BaseGuardController& guard, PickableObject& item) {
    // Only the item and the guard's reference are set here. The state stays as it was, and the
    // guard turns to carrying by itself in the next frame.
    item.PickUp(guard.carryPoint.get());
    guard.carriedItem = &item;
  }
  static bool InSlotOf(const PickableObject& item, const HomeBaseZone& base) {
    // Asks the base and not the item, since -1 is its answer for an object in none of its slots.
    return base.GetSlotIndexForObject(&item) != -1;
  }

  // Build sets these again on each call. Once the scene has been destroyed they must not be used
  // before the next Build.
  PlayerCharacterController* player = nullptr;
  BaseGuardController* west = nullptr;
  BaseGuardController* east = nullptr;
  HomeBaseZone* mine = nullptr;
  HomeBaseZone* westBase = nullptr;
  HomeBaseZone* eastBase = nullptr;
};

TEST_F(StealTest, NoRotationOnlyLockedBasesOrAFullBaseMeanNoStealing) {
  enum Case { NoRotation, OnlyLocked, FullAtHome };
  for (Case c : {NoRotation, OnlyLocked, FullAtHome}) {
    SCOPED_TRACE(c);
    // With a single slot, the one item stocked below already makes West's base full.
    Build(4, c == FullAtHome ? 1 : 4);
    Stock(*mine, 0, "Loot");
    Stock(*eastBase, 0, "EastLoot");
    if (c == FullAtHome) Stock(*westBase, 0, "Home");
    if (c != NoRotation) Rotate();
    Begin();
    if (c == OnlyLocked) {  // west is open (its own), east and the player's base are locked
      // Locked after Begin, when the rotation has already opened West's base. Loot still stands in
      // both other bases, so only the locks keep West from it.
      mine->IsBaseLocked = true;
      ASSERT_TRUE(eastBase->IsBaseLocked);
    }
    // Gathered over every frame, because a steal that began and was called off again would not
    // show in a check at the end.
    bool stole = false;
    for (int i = 0; i < 120; ++i) {
      Frames(1);
      stole = stole || west->currentState == State::Steal || west->TargetObject;
    }
    EXPECT_FALSE(stole);
    // The scene goes, the ui pointer into it is dropped, one frame is run, and SetUp prepares the
    // fixture for the next case. This follows the last case too, so the test ends with a fixture
    // that is set up.
    world.DestroySceneObjects();
    ui = nullptr;
    Frames(1);
    SetUp();
  }
}

TEST_F(StealTest, AGuardSkipsItemsOfItsOwnBaseAndTakesAnotherGuardsItem) {
  Build();
  // Both stand in the player's base; the nearer one still belongs to West.
  PickableObject* westsOwn = Stock(*mine, 0, "WestsOwn");
  PickableObject* eastsItem = Stock(*mine, 3, "EastsItem");
  // Ownership goes by the item's baseOwner, not by the base it stands in, so these two lines alone
  // decide which of the two is loot for West.
  westsOwn->baseOwner = west;
  eastsItem->baseOwner = east;
  mine->transform()->SetPosition({-12, 0, 4});  // in easy reach of West
  Rotate();
  Begin();
  // East could go for West's item, which is not its own, and would then set the very flag that is
  // expected to stay clear below.
  east->SetEnabled(false);
  Frames(3);
  EXPECT_EQ(west->currentState, State::Steal);
  EXPECT_EQ(west->TargetObject.get(), eastsItem);
  EXPECT_EQ(west->TargetBaseZone.get(), mine);
  EXPECT_TRUE(eastsItem->isBeingTargeted);
  EXPECT_FALSE(westsOwn->isBeingTargeted);
}

TEST_F(StealTest, TwoGuardsNeverChooseTheSameItem) {
  Build();
  PickableObject* only = Stock(*mine, 0, "Only");
  Rotate();
  Begin();
  Frames(30);
  // Each comparison adds 0 or 1: a sum of 2 would be a shared target, and 0 would mean that
  // neither guard set out at all.
  const int chose = (west->TargetObject.get() == only) + (east->TargetObject.get() == only);
  EXPECT_EQ(chose, 1);
  EXPECT_TRUE(only->isBeingTargeted);
}

TEST_F(StealTest, AStolenRotIsCarriedHomeAndSecuredInTheGuardsBase) {
  Build();
  PickableObject* loot = Stock(*mine, 1, "Loot");
  Rotate();
  Begin();
  east->SetEnabled(false);
  // Until gives the time that passed before the condition held, so a result below the limit means
  // that it did come true.
  ASSERT_LT(Until([&] { return west->carriedItem.get() == loot; }, 15), 15);
  EXPECT_EQ(west->currentState, State::ReturnToBase);
  EXPECT_FALSE(west->CurrentWeapon->gameObject()->activeSelf());
  EXPECT_TRUE(west->anim->GetBool("HandUp"));
  EXPECT_FLOAT_EQ(west->anim->GetLayerWeight(1), 1);
  EXPECT_EQ(loot->transform()->parent(), west->carryPoint.get());
  // The slot is free as soon as the item is taken, not only when it has been delivered.
  EXPECT_FALSE(mine->IsOccupied(1));

  ASSERT_LT(Until([&] { return InSlotOf(*loot, *westBase); }, 20), 20);
  // Ownership passes to West with the delivery, so the item now counts as one of its own and is no
  // longer loot for it.
  EXPECT_EQ(loot->baseOwner.get(), static_cast<IOwner*>(west));
  EXPECT_EQ(west->carriedItem.get(), nullptr);
  Frames(2);
  EXPECT_EQ(west->currentState, State::Patrol);
  EXPECT_TRUE(west->CurrentWeapon->gameObject()->activeSelf());
  EXPECT_FALSE(west->anim->GetBool("HandUp"));

  // The next carry has its own timeout, however the last one ended.
  PickableObject* more = Stock(*mine, 2, "More");
  ASSERT_LT(Until([&] { return west->carriedItem.get() == more; }, 15), 15);
  Seconds(1.5f);
  EXPECT_EQ(west->carriedItem.get(), more);
  // Still carrying, and more than 3 m from the player's base: the guard is on its way and has not
  // been left standing at the slot.
  EXPECT_GT(Distance(west->transform()->position(), mine->transform()->position()), 3);
  ASSERT_LT(Until([&] { return InSlotOf(*more, *westBase); }, 20), 20);
}

// Tuned in metres as the raid is, a guard that has chased someone (which leaves its agent
// stopping at the attack range) still walks all the way to the item it sets out to steal: it
// once stopped an attack range short of it, out of reach, and stood there for good.
TEST_F(StealTest, AfterAChaseTheWalkToTheLootStillEndsWithinReach) {
  Build();
  PickableObject* loot = Stock(*mine, 1, "Loot");
  for (BaseGuardController* g : {west, east}) {
    // An attack range of 1.4 and an approach offset of 0.9 add up to 2.3, beyond the steal range
    // of 1.8, while the offset alone is well within it. The walk therefore succeeds only if the
    // stopping distance left by the chase no longer counts.
    g->attackRange = 1.4f;
    g->stealRange = 1.8f;
    g->stealApproachOffset = 0.9f;
  }
  Rotate();
  Begin();
  east->SetEnabled(false);
  west->agent->stoppingDistance = west->attackRange;  // as the chase leaves it
  ASSERT_LT(Until([&] { return west->carriedItem.get() == loot; }, 20), 20);
}

TEST_F(StealTest, ACarrierThatStandsStillDeliversAfterTheTimeoutOneThatRunsKeepsCarrying) {
  Build();
  PickableObject* slow = Stock(*mine, 0, "Slow");
  PickableObject* fast = Stock(*mine, 1, "Fast");
  // There is no Rotate here: without a rotation the guards do not set out to steal, so the items
  // handed to them below are the only ones they carry.
  Begin();
  west->agent->speed = 0;
  // 34 m from its base and without speed, West can deliver only through the timeout.
  west->transform()->SetPosition({-12, 0, -20});
  east->transform()->SetPosition({12, 0, -30});  // a long way home
  Frames(1);
  Hand(*west, *slow);
  Hand(*east, *fast);
  Frames(1);
  EXPECT_TRUE(west->IsReturning());

  const float t = Until([&] { return !west->carriedItem; }, 3);
  // The timeout is 2 s of standing still. East has carried for just as long, but it is moving, so
  // its item stays in its hand.
  EXPECT_NEAR(t, 2.0f, 2 * kFrame);
  EXPECT_TRUE(InSlotOf(*slow, *westBase));  // wherever the guard stood
  EXPECT_EQ(east->carriedItem.get(), fast);  // still on its way at speed
  EXPECT_GT(SqrMagnitude(east->agent->velocity()), 1);
}

TEST_F(StealTest, AHitCarrierDropsTheItemHomeSlidesLevelLiesAndPatrolsAgain) {
  Build();
  PickableObject* loot = Stock(*mine, 2, "Loot");
  Begin();
  east->SetEnabled(false);
  west->transform()->SetPosition({-20, 0, 0});
  Frames(1);
  Hand(*west, *loot);
  Frames(2);
  const Vector3 start = west->transform()->position();

  // The last argument is the direction of the slide. No frame is stepped before the checks below,
  // so the new state, the dropped item and the disabled agent must all come from this call itself.
  west->TakeHit(AttackType::Bat, start, Vec3::right);
  EXPECT_EQ(west->currentState, State::Knockback);
  EXPECT_TRUE(west->IsKnockedBack());
  EXPECT_TRUE(west->anim->GetBool("DoHit"));
  EXPECT_EQ(west->carriedItem.get(), nullptr);
  EXPECT_TRUE(InSlotOf(*loot, *mine));  // back where it was taken from
  EXPECT_FALSE(west->GetComponent<NavMeshAgent>()->enabled());

  // The slide takes 1 s and covers 10 m; the extra 0.02 s carries the run just past its end.
  Seconds(1.02f);
  const Vector3 slid = west->transform()->position() - start;
  EXPECT_NEAR(slid.x, 10, 0.35f);
  EXPECT_NEAR(slid.y, 0, 1e-4f);
  EXPECT_NEAR(slid.z, 0, 0.05f);
  EXPECT_EQ(west->currentState, State::StandUp);
  EXPECT_FALSE(west->IsKnockedBack());

  // The guard lies for 2 s after the slide, so it is due up at 3.0 s. At 1.02 + 1.9 = 2.92 s it is
  // still down, and at 3.07 s it is up with its agent enabled again.
  Seconds(1.9f);
  EXPECT_EQ(west->currentState, State::StandUp);
  Seconds(0.15f);
  EXPECT_EQ(west->currentState, State::Patrol);
  EXPECT_TRUE(west->GetComponent<NavMeshAgent>()->enabled());
}

TEST_F(StealTest, AKnockedBackGuardStopsAtAWallInsteadOfSlidingThroughIt) {
  {
    World::BuildScope scope(world);
    GameObject* wall = GameObject::Create("Wall");
    // The wall is 0.4 thick, so its near face is at -16 - 0.2 = -16.2. Unhindered, the slide from
    // -20 would end at about -10.
    wall->transform()->SetPosition({-16, 1, 0});
    wall->AddComponent<BoxCollider>()->SetSize({0.4f, 2, 6});
  }
  Build();
  Begin();
  // The slide stops only at layers in this mask, so it has to include the layer the wall is on.
  west->knockbackBlockers = LayerMask::GetMask({"Default"});
  west->transform()->SetPosition({-20, 0, 0});
  Frames(1);
  west->TakeHit(AttackType::Bat, Vec3::zero, Vec3::right);  // 10 m of slide, the wall 4 m off
  Seconds(1.1f);
  const float x = west->transform()->position().x;
  EXPECT_LT(x, -16.2f);
  EXPECT_GT(x, -17.0f);
}

TEST_F(StealTest, ASecondHitMidSlideReplaysTheHitButNotTheSlide) {
  Build();
  Begin();
  west->transform()->SetPosition({-20, 0, 0});
  Frames(1);
  const Vector3 start = west->transform()->position();
  west->TakeHit(AttackType::Bat, start, Vec3::right);
  Seconds(0.5f);
  // Cleared by hand, so that finding the trigger set again below can only be the work of the
  // second hit.
  west->anim->ResetTrigger("DoHit");
  // Raised by 0.3 so that a fresh startY can be told from the first one: the second hit takes the
  // height anew, yet leaves direction and timer alone.
  west->transform()->SetPosition(west->transform()->position() + Vector3(0, 0.3f, 0));
  west->TakeHit(AttackType::Bat, start, Vec3::forward);
  EXPECT_TRUE(west->anim->GetBool("DoHit"));
  EXPECT_NEAR(test::Fields(*west).number("startY"), start.y + 0.3f, 1e-4f);
  const float ends = Until([&] { return !west->IsKnockedBack(); }, 2);
  // Half of the 1 s slide was over at the second hit, and the rest runs out on the first timer. A
  // restarted slide would need a full second.
  EXPECT_NEAR(ends, 0.5f, 2 * kFrame);
  EXPECT_NEAR(west->transform()->position().x - start.x, 10, 0.35f);
  EXPECT_NEAR(west->transform()->position().z - start.z, 0, 0.05f);
}

TEST_F(StealTest, AHitWhileLyingStartsOverAndTheEarlierGetUpWaitsForIt) {
  Build();
  Begin();
  // Leaves room for two slides of 10 m in a row, ending at about x = -5.
  west->transform()->SetPosition({-25, 0, 0});
  Frames(1);
  west->TakeHit(AttackType::Bat, Vec3::zero, Vec3::right);
  Seconds(2.5f);  // lying, half a second from getting up
  ASSERT_EQ(west->currentState, State::StandUp);
  const Vector3 lying = west->transform()->position();
  west->TakeHit(AttackType::Bat, Vec3::zero, Vec3::right);
  EXPECT_TRUE(west->IsKnockedBack());
  Seconds(1.02f);  // the first get-up was due half way through this slide
  EXPECT_NEAR(west->transform()->position().x - lying.x, 10, 0.35f);
  EXPECT_EQ(west->currentState, State::StandUp);
  EXPECT_FALSE(west->GetComponent<NavMeshAgent>()->enabled());
  const float up = Until([&] { return west->currentState == State::Patrol; }, 3);
  // Counted from the end of the second slide: the hit at 2.5 s slides until 3.5 s and the guard
  // lies until 5.5 s, while the first hit alone would have had it up at 3.0 s.
  EXPECT_NEAR(up, 2.0f, 3 * kFrame);
}

TEST_F(StealTest, ASwingThatEndsDuringTheSlideDoesNotFreezeTheGuard) {
  Build();
  Begin();
  west->transform()->SetPosition({-20, 0, 0});
  Frames(1);
  // A post in reach to swing at: after each swing the guard waits half a second, then would
  // take up the attack again, which falls inside the slide of a hit taken meanwhile.
  GameObject* post = GameObject::Create("Post");
  post->transform()->SetPosition(west->transform()->position() + Vector3(0, 0, 1));
  west->targetPlayer = post->transform();
  west->currentState = State::Attack;
  ASSERT_LT(Until([&] { return west->IsAttacking(); }, 1), 1);
  // The hit has to follow directly on the end of the swing, so that the half-second wait runs out
  // in the middle of the 1 s slide.
  ASSERT_LT(Until([&] { return !west->IsAttacking(); }, 1), 1);

  const Vector3 start = west->transform()->position();
  west->TakeHit(AttackType::Bat, start, Vec3::left);
  Seconds(1.02f);
  EXPECT_NEAR(start.x - west->transform()->position().x, 10, 0.35f);
  EXPECT_EQ(west->currentState, State::StandUp);
  Seconds(2.05f);
  EXPECT_EQ(west->currentState, State::Patrol);
  EXPECT_FALSE(west->IsKnockedBack());
  EXPECT_TRUE(west->GetComponent<NavMeshAgent>()->enabled());
}

TEST_F(StealTest, LootWithNoSlotToGoToGoesBackOrIsPutDownNeverLeftOnTheGuard) {
  struct Case {
    const char* what;
    bool sourceFull;
    bool hit;
  };
  const Case cases[] = {{"delivered to a full base", false, false},
                        {"delivered, and its own base filled meanwhile", true, false},
                        {"dropped by a hit, its own base filled meanwhile", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One slot in each base, so a single item fills either of them.
    Build(1, 1);
    Stock(*westBase, 0, "WestFull");
    PickableObject* loot = Stock(*mine, 0, "Loot");
    Begin();
    east->SetEnabled(false);
    // Without speed the guard cannot walk home, and the 2 s timeout brings about the delivery in
    // the two cases without a hit.
    west->agent->speed = 0;
    west->transform()->SetPosition({-20, 0, -20});
    Frames(1);
    Hand(*west, *loot);
    // Takes the place the loot came from once it is in the guard's hand, which leaves no free slot
    // in either base.
    if (c.sourceFull) Stock(*mine, 0, "Refill");
    if (c.hit) west->TakeHit(AttackType::Bat, Vec3::zero, Vec3::right);
    Seconds(2.2f);
    EXPECT_EQ(west->carriedItem.get(), nullptr);
    EXPECT_FALSE(InSlotOf(*loot, *westBase));
    // Only the first case leaves the source slot free, and there the loot goes back. In the other
    // two it is put down, released from the hand and no longer marked as picked up.
    EXPECT_EQ(InSlotOf(*loot, *mine), !c.sourceFull);
    EXPECT_NE(loot->transform()->parent(), west->carryPoint.get());
    EXPECT_FALSE(loot->isPickedUp);
    EXPECT_FALSE(west->anim->GetBool("HandUp"));
    world.DestroySceneObjects();
    ui = nullptr;
    Frames(1);
    SetUp();
  }
}

TEST_F(StealTest, ALockedTargetBaseCallsOffTheStealUnlessCommitted) {
  for (bool committed : {false, true}) {
    SCOPED_TRACE(committed);
    Build();
    PickableObject* loot = Stock(*mine, 0, "Loot");
    Rotate();
    Begin();
    east->SetEnabled(false);
    west->committedToTarget = committed;
    Frames(2);
    ASSERT_EQ(west->TargetObject.get(), loot);
    // Locked only after the target is chosen, since a base that is already locked would not have
    // been picked at all.
    mine->IsBaseLocked = true;
    Frames(1);
    // The expected value is the flag itself: uncommitted, the guard gives up target, mark and
    // state together; committed, it keeps all three.
    EXPECT_EQ(west->TargetObject.get() == loot, committed);
    EXPECT_EQ(loot->isBeingTargeted, committed);
    EXPECT_EQ(west->currentState == State::Steal, committed);
    world.DestroySceneObjects();
    ui = nullptr;
    Frames(1);
    SetUp();
  }
}

TEST_F(StealTest, TheOwnBaseSetsTheGuardOnIntrudersAndCallsItOffWhenTheyLeave) {
  Build();
  Begin();
  east->SetEnabled(false);
  west->transform()->SetPosition({-12, 0, 6});
  // 30 m from West, far out of its sight, so the chase can only come from the trigger calls below.
  player->transform()->SetPosition({-30, 0, 30});
  Frames(1);
  westBase->OnTriggerEnter(*fighterCollider);
  EXPECT_EQ(west->currentState, State::Chase);
  EXPECT_EQ(west->targetPlayer.get(), player->transform());
  westBase->OnTriggerExit(*fighterCollider);
  EXPECT_EQ(west->currentState, State::Patrol);
  EXPECT_EQ(west->targetPlayer.get(), nullptr);

  // An unauthorised placement sets it on the intruder, unless it is already after a player.
  west->OnUnauthorizedAccess(*east->transform());
  // The call takes a bare transform, so East can play the intruder. With no target left after the
  // exit above, it is accepted at once.
  EXPECT_EQ(west->currentState, State::Attack);
  EXPECT_EQ(west->targetPlayer.get(), east->transform());
  west->targetPlayer = player->transform();
  west->OnUnauthorizedAccess(*east->transform());
  EXPECT_EQ(west->targetPlayer.get(), player->transform());
  west->OnUnauthorizedAccess(*west->transform());
  EXPECT_EQ(west->targetPlayer.get(), player->transform());
}

}  // namespace
}  // namespace rr::testing
