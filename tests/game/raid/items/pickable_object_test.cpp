/*
 * Moves items between slot, carrier and owner and checks that every side of each link agrees
 * afterwards. The first group calls PickUp, Secure or ForceReturnToBase directly and then reads
 * the item's slot and parent, the slot's object and the zone's occupied flags. The second group
 * hangs a label, outline or canvas under the item and ticks the world before reading it. Branches
 * whose components refer to each other are built inside a World::BuildScope, so they are complete
 * before they start.
 */
#include "game/raid/items/pickable_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/debug.h"
#include "engine/render/camera.h"
#include "engine/render/outline.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/raid/items/store_item_ui.h"
#include "tests/game/raid/economy_fixture.h"

namespace rr::testing {
namespace {

class PickableObjectTest : public EconomyFixture {};

TEST_F(PickableObjectTest, PickingUpFromASlotFreesItAndAttachesToTheCarrier) {
  BaseGuardController* guard = MakeGuard("Guard");
  PickableObject* item = MakeItem("Loot", 400);
  HomeBaseZone* zone = MakeBase("EnemyBase", guard, 3, {item});
  PlayerCharacterController* player = MakePlayer();
  int raised = 0;
  // The lambda adds a bool, so an event for another item counts 0 and raised ends at 1 only if
  // this item was announced exactly once.
  auto sub = PickableObject::OnAnyPicked.Connect([&](PickableObject* p) { raised += p == item; });
  // The freed-slot checks mean something only once the item sits in slot 0, so the world runs a
  // tick before the pick-up.
  world.Tick(0.02f);
  BaseSlotManager* slot = zone->placementPoints[0].get();

  item->PickUp(player->carryPoint.get());

  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(item->isPickedUp);
  // The link has several ends, and all must be cleared together: the zone's flag, the slot's
  // object and the item's own slot. One left behind would make the slot look taken or the item
  // look stored.
  EXPECT_FALSE(zone->occupied[0]);
  EXPECT_EQ(slot->currentObject.get(), nullptr);
  EXPECT_EQ(item->CurrentSlot.get(), nullptr);
  EXPECT_FALSE(slot->GetComponent<Collider>()->enabled());
  EXPECT_EQ(item->transform()->parent(), player->carryPoint.get());
  EXPECT_EQ(item->transform()->localPosition(), Vec3::zero);
  EXPECT_FALSE(item->GetComponent<Collider>()->enabled());
  EXPECT_EQ(item->baseOwner.get(), static_cast<IOwner*>(guard));  // still the guard's
}

TEST_F(PickableObjectTest, ACarriedItemTakesThePivotRotation) {
  PickableObject* item = MakeItem("Loot", 10);
  GameObject* pivot = GameObject::Create("Pivot", item->transform());
  // The pivot is turned 90 degrees relative to the item, and that local angle must come back as
  // the item's own local angle under the carry point. The tolerance covers rounding in the
  // conversion to a rotation and back.
  pivot->transform()->SetLocalEulerAngles({0, 90, 0});
  item->pickupPivot = pivot->transform();
  PlayerCharacterController* player = MakePlayer();
  item->PickUp(player->carryPoint.get());
  EXPECT_NEAR(item->transform()->localEulerAngles().y, 90, 0.01f);
}

TEST_F(PickableObjectTest, SecuringSetsTheOwnerAndTellsIt) {
  BaseGuardController* guard = MakeGuard("Guard");
  PickableObject* item = MakeItem("Loot", 10);
  GameObject* point = GameObject::Create("Point");
  // Set by hand without a PickUp, so that Secure alone is responsible for clearing the flag and
  // giving the item its parent.
  item->isPickedUp = true;
  guard->anim->SetBool("HandUp", true);  // the owner hears it: its carrying pose ends
  item->Secure(point->transform(), guard);
  EXPECT_FALSE(item->isPickedUp);
  EXPECT_EQ(item->transform()->parent(), point->transform());
  EXPECT_EQ(item->baseOwner.get(), static_cast<IOwner*>(guard));
  EXPECT_FALSE(guard->anim->GetBool("HandUp"));
  // Raised again because the first Secure lowered it; otherwise the last check would pass without
  // the second call doing anything.
  guard->anim->SetBool("HandUp", true);
  item->Secure(point->transform(), nullptr);  // no new owner: the old one stays and hears it
  EXPECT_FALSE(guard->anim->GetBool("HandUp"));
}

TEST_F(PickableObjectTest, AForcedReturnGoesToTheOwnersFirstFreeSlotWithoutEarning) {
  BaseGuardController* guard = MakeGuard("Guard");
  PickableObject* a = MakeItem("A", 100);
  PickableObject* b = MakeItem("B", 100);
  HomeBaseZone* zone = MakeBase("EnemyBase", guard, 3, {a, b});
  PlayerCharacterController* player = MakePlayer();
  world.Tick(0.02f);
  a->PickUp(player->carryPoint.get());  // frees slot 0
  // Gives the return a claim to clear; the item would otherwise be untargeted from the start.
  b->isBeingTargeted = true;
  b->PickUp(player->carryPoint.get());  // frees slot 1
  // The flags are now taken, free, free, so a search from the front has to stop at index 1.
  zone->occupied[0] = true;             // slot 0 taken meanwhile

  b->ForceReturnToBase();

  BaseSlotManager* slot1 = zone->placementPoints[1].get();
  EXPECT_EQ(b->CurrentSlot.get(), slot1);
  EXPECT_EQ(slot1->currentObject.get(), b);
  EXPECT_EQ(b->transform()->parent(), slot1->transform());
  EXPECT_TRUE(zone->occupied[1]);
  EXPECT_FALSE(b->isPickedUp);
  EXPECT_FALSE(b->isBeingTargeted);
  // PickUp switched off both colliders, the item's and the slot's. The return brings back the
  // item's and leaves the slot's off.
  EXPECT_TRUE(b->GetComponent<Collider>()->enabled());
  EXPECT_FALSE(slot1->isEarning);  // not assigned again
  EXPECT_FALSE(slot1->GetComponent<Collider>()->enabled());
}

TEST_F(PickableObjectTest, AForcedReturnToAFullBaseReleasesTheItemInPlace) {
  BaseGuardController* guard = MakeGuard("Guard");
  PickableObject* item = MakeItem("Loot", 100);
  HomeBaseZone* zone = MakeBase("EnemyBase", guard, 1, {item});
  PlayerCharacterController* player = MakePlayer();
  world.Tick(0.02f);
  item->PickUp(player->carryPoint.get());
  // The base has a single slot, and marking it taken after the item left it means the search for a
  // free one comes up empty.
  zone->occupied[0] = true;

  item->ForceReturnToBase();

  EXPECT_FALSE(item->isPickedUp);
  // With no slot to go to, the item is not moved. It still hangs on the carry point although it no
  // longer counts as picked up, so the parent alone does not tell whether an item is being
  // carried.
  EXPECT_EQ(item->transform()->parent(), player->carryPoint.get());
  EXPECT_TRUE(item->GetComponent<Collider>()->enabled());
  EXPECT_EQ(item->CurrentSlot.get(), nullptr);
}

TEST_F(PickableObjectTest, AForcedReturnWithoutOwnerOrBaseDoesNothing) {
  PickableObject* loose = MakeItem("Loose", 100);
  BaseGuardController* homeless = MakeGuard("Homeless");
  PickableObject* owned = MakeItem("Owned", 100);
  owned->baseOwner = homeless;
  PlayerCharacterController* player = MakePlayer();
  // Two different dead ends: loose has no owner at all, and owned has an owner without a base. In
  // both cases the item stays picked up.
  for (PickableObject* item : {loose, owned}) {
    item->PickUp(player->carryPoint.get());
    item->ForceReturnToBase();
    EXPECT_TRUE(item->isPickedUp);
  }
}

// A label with its three texts under the item, and a camera to face.
class ItemLabelTest : public EconomyFixture {
 protected:
  StoreItemUI* AddLabel(PickableObject* item) {
    // The scope holds back start-up until the branch is finished, so the label begins with its
    // three text fields already set.
    World::BuildScope scope(world);
    GameObject* g = GameObject::Create("Label", item->transform());
    auto* label = g->AddComponent<StoreItemUI>();
    label->NameText = GameObject::Create("Name", g->transform())->AddComponent<Text>();
    label->priceText = GameObject::Create("Price", g->transform())->AddComponent<Text>();
    label->earningText = GameObject::Create("Earning", g->transform())->AddComponent<Text>();
    return label;
  }
  void AddCamera(const Vector3& at) {
    GameObject* cam = GameObject::Create("Camera");
    // The main camera is looked up by this tag, so without it the label would have nothing to turn
    // from.
    cam->tag = Camera::kMainCameraTag;
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition(at);
  }
};

TEST_F(ItemLabelTest, LabelFloatsOneCapsuleHeightAboveTheCapsuleCentreAndShowsTheData) {
  PickableObject* item = MakeItem("Noxglobe", 12000, 105, ItemAcquisitionType::Reward, {2, 0, 3});
  // The capsule centre lies 0.5 above the item's origin and the capsule is 1 high, so the label
  // belongs at y = 0 + 0.5 + 1 = 1.5. The centre is on the turning axis, so the 90 degree turn
  // must leave x at 2 and z at 3.
  item->GetComponent<CapsuleCollider>()->SetCenter({0, 0.5f, 0});
  item->transform()->SetRotation(Euler(0, 90, 0));
  StoreItemUI* label = AddLabel(item);
  world.Tick(0.02f);

  const Vector3 p = label->transform()->position();
  EXPECT_NEAR(p.x, 2, 1e-4f);
  EXPECT_NEAR(p.y, 1.5f, 1e-4f);
  EXPECT_NEAR(p.z, 3, 1e-4f);
  EXPECT_EQ(item->dataItems.get(), label);
  EXPECT_EQ(label->NameText->text, "Noxglobe");
  // 12000 is written in thousands with one decimal, 12000 / 1000 = 12.0, while the earning of 105
  // stays a whole number with a sign.
  EXPECT_EQ(label->priceText->text, "12.0K");
  EXPECT_EQ(label->earningText->text, "+105/s");
}

TEST_F(ItemLabelTest, AnItemWithoutCapsuleWarnsAndOneWithoutLabelOrDataStaysQuiet) {
  LogCapture log;
  // Built by hand instead of through MakeItem so that it has no capsule. It does get data, which
  // leaves the capsule as the missing piece.
  PickableObject* noCapsule = GameObject::Create("A")->AddComponent<PickableObject>();
  noCapsule->data = std::make_shared<LootableItemData>();
  StoreItemUI* label = AddLabel(noCapsule);
  PickableObject* noData = MakeItem("B", 10);
  noData->data.reset();
  StoreItemUI* emptyLabel = AddLabel(noData);
  MakeItem("C", 10);  // no label at all
  world.Tick(0.02f);

  // Three incomplete items give exactly one warning, for the missing capsule. Missing data and a
  // missing label are accepted silently.
  EXPECT_EQ(log.CountContaining("No CapsuleCollider found on this object!"), 1u);
  EXPECT_EQ(label->NameText->text, "");
  EXPECT_EQ(emptyLabel->NameText->text, "");
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(ItemLabelTest, LabelTurnsLevelAwayFromTheCameraAndHoldsWhenOverhead) {
  PickableObject* item = MakeItem("Loot", 10, 5, ItemAcquisitionType::Free, {0, 0, 0});
  StoreItemUI* label = AddLabel(item);
  // Seen from the item the camera lies towards +x and up. Dropping the height leaves +x, and
  // facing away from it gives a forward of (-1, 0, 0).
  AddCamera({10, 8, 0});
  world.Tick(0.02f);
  Vector3 forward = label->transform()->forward();
  EXPECT_NEAR(forward.x, -1, 1e-4f);
  EXPECT_NEAR(forward.y, 0, 1e-4f);

  // The level offset is sqrt(0.05² + 0.05²), about 0.07, too short to give a steady direction. The
  // label keeps its forward x of -1; turning after the camera would give about -0.71.
  Camera::main()->transform()->SetPosition({0.05f, 20, 0.05f});  // within 0.1 of overhead
  world.Tick(0.02f);
  forward = label->transform()->forward();
  EXPECT_NEAR(forward.x, -1, 1e-4f);
}

TEST_F(ItemLabelTest, OutlineStartsOffAndFollowsTheHighlight) {
  Outline* outline = nullptr;
  PickableObject* lit = nullptr;
  {
    World::BuildScope scope(world);  // the item looks its outline up when it is created
    lit = MakeItem("Lit", 10);
    outline = GameObject::Create("Body", lit->transform())->AddComponent<Outline>();
  }
  world.Tick(0.02f);
  EXPECT_FALSE(outline->enabled());
  lit->Highlight(true);
  EXPECT_TRUE(outline->enabled());
  lit->Highlight(false);
  EXPECT_FALSE(outline->enabled());
  MakeItem("Plain", 10)->Highlight(true);  // no outline: nothing happens
}

TEST_F(ItemLabelTest, ACarriedItemHidesItsLabelUntilItIsSecuredAgain) {
  PickableObject* item = MakeItem("Loot", 10);
  StoreItemUI* label = AddLabel(item);
  Canvas* canvas = nullptr;
  {
    World::BuildScope scope(world);
    canvas = label->gameObject()->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
  }
  PlayerCharacterController* player = MakePlayer();
  world.Tick(0.02f);
  EXPECT_TRUE(canvas->enabled());

  item->PickUp(player->carryPoint.get());
  world.Tick(0.02f);
  EXPECT_FALSE(canvas->enabled()) << "it would float over the carrier, into the HUD";

  GameObject* point = nullptr;
  {
    World::BuildScope scope(world);
    point = GameObject::Create("Point");
  }
  item->Secure(point->transform(), nullptr);
  world.Tick(0.02f);
  EXPECT_TRUE(canvas->enabled());

  // Loot a guard runs off with keeps its label, so the player sees what is being taken.
  BaseGuardController* guard = MakeGuard("Guard");
  // The same PickUp with a point that hangs under a guard. Who stands above the carry point
  // decides whether the label goes, not the pick-up itself.
  Transform* hold = GameObject::Create("CarryPoint", guard->transform())->transform();
  item->PickUp(hold);
  world.Tick(0.02f);
  EXPECT_TRUE(canvas->enabled());
}

// The random colour of each enable goes on the name strip, from a palette white text reads
// on; the texts keep the colours they were given.
TEST_F(ItemLabelTest, EachEnablePaintsTheNameStripFromThePaletteAndLeavesTheTexts) {
  PickableObject* item = MakeItem("Loot", 10);
  StoreItemUI* label = AddLabel(item);
  {
    World::BuildScope scope(world);
    label->nameStrip = GameObject::Create("Strip", label->transform())->AddComponent<Image>();
  }
  label->NameText->color = Color::white();
  world.Tick(0.02f);
  const auto& palette = StoreItemUI::StripPalette();
  std::set<std::size_t> seen;
  for (int i = 0; i < 24; ++i) {
    // The colour is drawn on enabling, so the label has to be switched off first to get a new draw
    // in each round.
    label->SetEnabled(false);
    label->SetEnabled(true);
    const auto it = std::find(palette.begin(), palette.end(), label->nameStrip->color);
    // Stops the test here, since the end iterator would otherwise enter the set as an index past
    // the palette and count as one more colour.
    ASSERT_NE(it, palette.end()) << "enable " << i;
    seen.insert(static_cast<std::size_t>(it - palette.begin()));
  }
  // The draws are random and may repeat, so 24 rounds are held only to a lower bound of four
  // different colours.
  EXPECT_GT(seen.size(), 3u);
  EXPECT_EQ(label->NameText->color, Color::white());
}

}  // namespace
}  // namespace rr::testing
