#pragma once
// Keeps the player's base between runs: the kind of rot in each of its slots is stored under
// "PlayerBaseSlot_{i}" (absent for an empty slot) whenever a slot changes, and flushed, and
// when the raid starts the stored rots are made again and put back into their slots without a
// second placement bonus. A stored entry that is not text, or names no known kind, is skipped
// and removed with one warning. While the store could not be read yet, nothing is restored or
// written (an empty base must not replace the saved one); both happen once it is read.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace rr {

class HomeBaseZone;
class PickableObject;
class Transform;
struct LootableItemData;

class PlayerBaseMemory final : public Behaviour {
 public:
  struct Kind {
    std::string id;
    std::shared_ptr<const LootableItemData> data;
  };
  Ref<HomeBaseZone> zone;
  std::vector<Kind> kinds;  // what may be kept, told apart by their shared data
  // Makes a rot of the kind under parent (the scene's prefab); null when it cannot.
  std::function<PickableObject*(const Kind& kind, Transform* parent)> makeRot;

  static std::string KeyOf(int slot);  // "PlayerBaseSlot_{slot}"

  void LateUpdate() override;
  void Describe(Inspector& in) const override;

 private:
  void Restore();
  void Remember();
  const Kind* KindOf(const PickableObject* item) const;
  const Kind* KindNamed(const std::string& id) const;

  bool restored_ = false;
  std::vector<std::string> kept_;  // per slot, the kind last written ("" for none)
};

}  // namespace rr
