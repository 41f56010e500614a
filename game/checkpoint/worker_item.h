#pragma once
// A piece of goods: the kind is set on its template, the price is drawn afresh from 30 to 99
// (both included) every time the object is enabled, so every copy has a price of its own.
// Templates are prefabs whose root carries a WorkerItem.
#include <cstdint>

#include "engine/core/component.h"
#include "game/checkpoint/item_type.h"

namespace rr::checkpoint {

class WorkerItem final : public Behaviour {
 public:
  static constexpr std::int32_t MinPrice = 30;
  static constexpr std::int32_t MaxPrice = 99;

  checkpoint::ItemType ItemType = checkpoint::ItemType::None;
  std::int32_t Price = 0;

  void OnEnable() override;
  void Describe(Inspector& in) const override;
};

}  // namespace rr::checkpoint
