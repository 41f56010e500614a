#include "game/raid/bases/player_base_memory.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/platform/fault_injecting_vfs.h"
#include "engine/platform/preference_store.h"
#include "tests/game/raid/economy_fixture.h"
#include "tests/support/temp_directory.h"

namespace rr::testing {
namespace {

// A player's base of three slots with its memory, over a store on disk.
class PlayerBaseMemoryTest : public EconomyFixture {
 protected:
  void TearDown() override {
    PlayerPrefs::Close();
    EconomyFixture::TearDown();
  }
  // The fixture's own clearing of the prefs stays behind: it would land on the file.
  void Open(PreferenceStore::Options options = {}) {
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir, std::move(options));
    PrefManager::SetCoins(kStartCoins);
  }
  void Build() {
    player = MakePlayer();
    zone = MakeBase("PlayerBase", player, 3);
    World::BuildScope scope(world);
    memory = zone->gameObject()->AddComponent<PlayerBaseMemory>();
    memory->zone = zone;
    memory->kinds = {{"noxglobe", nox}, {"mossnub", moss}};
    memory->makeRot = [this](const PlayerBaseMemory::Kind& kind, Transform*) {
      PickableObject* rot = MakeItem("Saved" + kind.id, kind.data->basePrice);
      rot->data = kind.data;
      return rot;
    };
  }
  std::shared_ptr<LootableItemData> Kind(const char* name, int price) {
    auto d = std::make_shared<LootableItemData>();
    d->itemName = name;
    d->basePrice = price;
    return d;
  }
  // A rot of that kind brought home into slot i, as the base places one.
  void BringHome(const std::shared_ptr<LootableItemData>& kind, int i) {
    PickableObject* rot = MakeItem("Brought", kind->basePrice);
    rot->data = kind;
    BaseSlotManager* slot = zone->placementPoints[static_cast<std::size_t>(i)].get();
    rot->Secure(slot->transform(), zone->GetOwnerInterface());
    zone->SetOccupied(i, true);
    slot->AssignObject(rot);
  }
  std::string OnDisk(int slot) const {
    return PreferenceStore(dir / PlayerPrefs::FileName).GetString(PlayerBaseMemory::KeyOf(slot), "<none>");
  }

  test::TempDirectory temp{"rr-base-memory"};
  std::filesystem::path dir = temp.path();
  std::shared_ptr<LootableItemData> nox = Kind("Noxglobe", 12000), moss = Kind("Mossnub", 50);
  PlayerCharacterController* player = nullptr;
  HomeBaseZone* zone = nullptr;
  PlayerBaseMemory* memory = nullptr;
};

// Until the saved progress can be read, the base neither comes back nor overwrites it; once it
// is read, the saved rots come back into the free slots and what the player placed meanwhile is
// saved beside them.
TEST_F(PlayerBaseMemoryTest, AStoreNotYetReadIsNeitherRestoredNorOverwritten) {
  {
    PreferenceStore saved(dir / PlayerPrefs::FileName);
    saved.SetString(PlayerBaseMemory::KeyOf(0), "mossnub");
    saved.SetString(PlayerBaseMemory::KeyOf(2), "noxglobe");
    ASSERT_TRUE(saved.Save());
  }
  FaultInjectingVfs vfs;
  vfs.RefuseOpens(true);
  LogCapture quiet;
  Open({vfs.Name()});
  ASSERT_TRUE(PlayerPrefs::IsUnread());
  Build();
  Run(0.1f);
  BringHome(moss, 0);  // the player fills slot 0 before the store is read
  Run(0.1f);
  EXPECT_EQ(zone->placementPoints[2]->currentObject.get(), nullptr);
  EXPECT_FALSE(PlayerPrefs::Save());

  vfs.Clear();
  ASSERT_TRUE(PlayerPrefs::Save());
  ASSERT_FALSE(PlayerPrefs::IsUnread());
  const int coins = Coins();
  Run(0.1f);
  PickableObject* back = zone->placementPoints[2]->currentObject.get();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->data, nox);
  EXPECT_TRUE(zone->IsOccupied(2));
  EXPECT_TRUE(zone->placementPoints[2]->isEarning);
  EXPECT_EQ(Coins(), coins) << "no second placement bonus";
  EXPECT_EQ(OnDisk(0), "mossnub");
  EXPECT_EQ(OnDisk(2), "noxglobe");
  EXPECT_EQ(OnDisk(1), "<none>");
  PlayerPrefs::Close();
}

// Every change of a slot reaches the disk at once: placed, taken out, sold.
TEST_F(PlayerBaseMemoryTest, EachChangeOfASlotIsSavedAtOnce) {
  Open();
  Build();
  Run(0.04f);
  BringHome(nox, 1);
  Run(0.04f);
  EXPECT_EQ(OnDisk(1), "noxglobe");
  zone->placementPoints[1]->currentObject->PickUp(player->carryPoint.get());
  Run(0.04f);
  EXPECT_EQ(OnDisk(1), "<none>");
  BringHome(moss, 1);
  Run(0.04f);
  EXPECT_EQ(OnDisk(1), "mossnub");
  zone->placementPoints[1]->SellItem();
  Run(0.04f);
  EXPECT_EQ(OnDisk(1), "<none>");
}

}  // namespace
}  // namespace rr::testing
