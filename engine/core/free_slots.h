#pragma once
// Index-addressed tables that reuse their freed entries: a freed index goes on a free list and
// is handed out again before the table grows.
#include <vector>

namespace rr {

// The index for a new entry: the last one freed (its old contents left for the caller to
// overwrite), else a new default-made entry at the end of slots.
template <class Slot, class Index>
Index TakeFreeSlot(std::vector<Slot>& slots, std::vector<Index>& free) {
  if (!free.empty()) {
    const Index index = free.back();
    free.pop_back();
    return index;
  }
  slots.emplace_back();
  return static_cast<Index>(slots.size() - 1);
}

}  // namespace rr
