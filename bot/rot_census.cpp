/*
 * Takes stock once a second in two steps. It first gathers who claims each rot, slots, then
 * players, then guards, and checks each claim against the rot's own record or its place in the
 * transform tree. It then compares the number of rots with the last count less the sales in the
 * coin ledger. The count and the ledger serial move on together, and only when no break was found.
 */
#include "bot/rot_census.h"

#include <map>
#include <vector>

#include "bot/world_walk.h"
#include "game/foundation/coin_ledger.h"
#include "game/raid/bases/base_slot_manager.h"
#include "game/raid/guards/base_guard_controller.h"
#include "game/raid/items/pickable_object.h"
#include "game/raid/player/player_character_controller.h"
#include "runtime/object_path.h"

namespace rr::bot {
namespace {

int CountRots(World& world) {
  int n = 0;
  ForEach<PickableObject>(world, [&](const PickableObject&) { ++n; });
  return n;
}

int SalesSince(std::uint64_t serial) {
  int n = 0;
  CoinLedger::ForEachSince(serial, [&](const CoinChange& c) { n += c.cause == CoinCause::Sale; });
  return n;
}

// True also when t is the ancestor itself; a null t gives false.
bool Below(const Transform* t, const Transform* ancestor) {
  for (; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

std::string PathOf(const Component& c) { return ObjectPath(*c.gameObject()); }

}  // namespace

// Makes the next count a fresh baseline, so rots of the old scene are not missed in the new one.
void RotCensus::SceneLoaded(World&, const PlayClock&) { lastCount_ = -1; }

std::string RotCensus::EverySecond(World& world, const PlayClock&) {
  // Who says they hold each rot.
  std::map<const PickableObject*, std::vector<std::string>> holders;
  std::string broken;
  ForEach<BaseSlotManager>(world, [&](BaseSlotManager& slot) {
    PickableObject* rot = slot.currentObject.get();
    if (!rot || !broken.empty()) return;
    holders[rot].push_back("slot " + PathOf(slot));
    if (rot->CurrentSlot.get() != &slot)
      broken = "slot " + PathOf(slot) + " holds " + PathOf(*rot) + ", which names another slot as its own";
    else if (rot->transform()->parent() != slot.transform())
      broken = "slot " + PathOf(slot) + " holds " + PathOf(*rot) + ", which lies elsewhere";
  });
  auto carried = [&](auto& character) {
    PickableObject* rot = character.carriedItem.get();
    if (!rot || !broken.empty()) return;
    holders[rot].push_back("the hand of " + PathOf(character));
    if (!Below(rot->transform(), character.transform()))
      broken = PathOf(character) + " carries " + PathOf(*rot) + ", which lies elsewhere";
  };
  ForEach<PlayerCharacterController>(world, carried);
  ForEach<BaseGuardController>(world, carried);
  if (!broken.empty()) return broken;
  // Two slots claiming one rot were caught above, since it can name only one of them as its own.
  for (const auto& [rot, by] : holders)
    if (by.size() > 1) {
      std::string places = by[0];
      for (std::size_t i = 1; i < by.size(); ++i) places += " and " + by[i];
      return PathOf(*rot) + " is in two places at once: " + places;
    }

  const int count = CountRots(world);
  const int sold = lastCount_ < 0 ? 0 : SalesSince(ledgerSeen_);
  // With 12 rots last time and 2 sales since, only 10 passes; 11 or 9 is a break.
  if (lastCount_ >= 0 && count != lastCount_ - sold)
    return "there were " + std::to_string(lastCount_) + " rots and " + std::to_string(sold) + " were sold, but now there are " +
           std::to_string(count);
  lastCount_ = count;
  ledgerSeen_ = CoinLedger::LastSerial();
  return {};
}

}  // namespace rr::bot
