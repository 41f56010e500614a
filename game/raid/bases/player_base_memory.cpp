#include "game/raid/bases/player_base_memory.h"

#include "engine/core/debug.h"
#include "engine/platform/player_prefs.h"
#include "game/raid/bases/base_slot_manager.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/raid/items/pickable_object.h"

namespace rr {

namespace {
// What GetString gives back for a key that holds a number: no kind's id looks like it.
constexpr const char* kNotText = "\x01";
const std::string kEmpty;
}  // namespace

std::string PlayerBaseMemory::KeyOf(int slot) { return "PlayerBaseSlot_" + std::to_string(slot); }

// Restoring waits for a readable store, so it happens in the first frame that has one: the
// zone and its slots are set up by then, and the run has started.
void PlayerBaseMemory::LateUpdate() {
  if (!zone || PlayerPrefs::IsUnread()) return;
  if (!restored_) {
    Restore();
    restored_ = true;
  }
  Remember();
}

void PlayerBaseMemory::Restore() {
  HomeBaseZone& base = *zone;
  kept_.assign(base.placementPoints.size(), std::string());
  for (std::size_t i = 0; i < base.placementPoints.size(); ++i) {
    const std::string key = KeyOf(static_cast<int>(i));
    if (!PlayerPrefs::HasKey(key)) continue;
    const std::string id = PlayerPrefs::GetString(key, kNotText);
    BaseSlotManager* slot = base.placementPoints[i].get();
    const Kind* kind = KindNamed(id);
    if (!kind || !slot) {
      Debug::LogWarning("[PlayerBaseMemory] Skipped the stored rot of slot " + std::to_string(i) + ": " +
                            (id == kNotText ? std::string("not a kind name") : "no kind \"" + id + "\""),
                        this);
      PlayerPrefs::DeleteKey(key);
      continue;
    }
    // A slot filled before the store could be read keeps what the player put there.
    if (slot->currentObject || base.IsOccupied(static_cast<int>(i))) continue;
    PickableObject* rot = makeRot ? makeRot(*kind, slot->transform()) : nullptr;
    if (!rot) continue;
    rot->Secure(slot->transform(), base.GetOwnerInterface());
    base.SetOccupied(static_cast<int>(i), true);
    slot->AssignObject(rot, false);  // its placement bonus was paid when it first came home
    kept_[i] = kind->id;
  }
}

void PlayerBaseMemory::Remember() {
  HomeBaseZone& base = *zone;
  if (kept_.size() != base.placementPoints.size()) kept_.resize(base.placementPoints.size());
  bool changed = false;
  for (std::size_t i = 0; i < base.placementPoints.size(); ++i) {
    const BaseSlotManager* slot = base.placementPoints[i].get();
    const Kind* kind = slot ? KindOf(slot->currentObject.get()) : nullptr;
    const std::string& now = kind ? kind->id : kEmpty;
    if (now == kept_[i]) continue;
    kept_[i] = now;
    if (now.empty()) PlayerPrefs::DeleteKey(KeyOf(static_cast<int>(i)));
    else PlayerPrefs::SetString(KeyOf(static_cast<int>(i)), now);
    changed = true;
  }
  if (changed) PlayerPrefs::Save();
}

const PlayerBaseMemory::Kind* PlayerBaseMemory::KindOf(const PickableObject* item) const {
  if (!item || !item->data) return nullptr;
  for (const Kind& k : kinds)
    if (k.data == item->data) return &k;
  return nullptr;
}

const PlayerBaseMemory::Kind* PlayerBaseMemory::KindNamed(const std::string& id) const {
  for (const Kind& k : kinds)
    if (k.id == id) return &k;
  return nullptr;
}

void PlayerBaseMemory::Describe(Inspector& in) const {
  in.Field("zone", zone);
  in.Field("restored", restored_);
  in.BeginArray("kept");
  for (const std::string& id : kept_) in.String("", id);
  in.EndArray();
}

}  // namespace rr
