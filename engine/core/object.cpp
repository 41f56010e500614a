/*
 * Hands out an id for each Object under construction and retires it on destruction. The tables are
 * function-local statics, built on first use, so objects made during static initialization can
 * register too.
 */
#include "engine/core/object.h"

#include <cassert>

#include "engine/core/free_slots.h"

namespace rr {
namespace {
std::vector<std::uint32_t>& FreeSlots() {
  static std::vector<std::uint32_t> free;
  return free;
}
std::size_t& Live() {
  static std::size_t live = 0;
  return live;
}
}  // namespace

Object::Object() : id_(ObjectRegistry::Register(this)) {}
Object::~Object() { ObjectRegistry::Unregister(id_); }

std::vector<ObjectRegistry::Slot>& ObjectRegistry::Slots() {
  static std::vector<Slot> slots(1);  // slot 0 stays empty
  return slots;
}

ObjectId ObjectRegistry::Register(Object* o) {
  auto& slots = Slots();
  auto& free = FreeSlots();
  const std::uint32_t index = TakeFreeSlot(slots, free);
  slots[index].object = o;
  ++Live();
  // A reused slot keeps the generation that Unregister advanced. If {5, 1} is destroyed, the next
  // object there gets {5, 2}, and the old id no longer resolves.
  return {index, slots[index].generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
  auto& slots = Slots();
  assert(id.index > 0 && id.index < slots.size() && slots[id.index].generation == id.generation);
  Slot& s = slots[id.index];
  s.object = nullptr;
  // On wrap-around 0 is skipped, leaving that generation to default-made ids.
  if (++s.generation == 0) s.generation = 1;
  FreeSlots().push_back(id.index);
  --Live();
}

std::size_t ObjectRegistry::LiveCount() { return Live(); }

}  // namespace rr
