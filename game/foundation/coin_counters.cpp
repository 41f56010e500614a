/*
 * Keeps one label writer per owner id in a function-local list and drops entries whose id no
 * longer resolves whenever the list is used.
 */
#include "game/foundation/coin_counters.h"

#include <algorithm>
#include <vector>

#include "engine/core/object.h"

namespace rr {
namespace {

struct Entry {
  ObjectId owner;
  CoinCounters::Writer writer;
};

std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

void PruneDead() {
  std::erase_if(Entries(), [](const Entry& e) { return ObjectRegistry::Resolve(e.owner) == nullptr; });
}

}  // namespace

void CoinCounters::Register(const Object& owner, Writer writer) {
  // Removing first keeps one entry per owner; a re-registered owner moves to the end of the order.
  Unregister(owner);
  if (writer) Entries().push_back({owner.id(), std::move(writer)});
}

void CoinCounters::Unregister(const Object& owner) {
  const ObjectId id = owner.id();
  std::erase_if(Entries(), [id](const Entry& e) { return e.owner == id; });
  PruneDead();
}

void CoinCounters::Refresh(const std::string& text) {
  PruneDead();
  // A writer may register or unregister counters; walk a copy.
  std::vector<Entry> snapshot = Entries();
  // The owner is resolved again because an earlier writer may have destroyed it.
  for (const Entry& e : snapshot)
    if (ObjectRegistry::Resolve(e.owner)) e.writer(text);
}

std::size_t CoinCounters::Count() {
  PruneDead();
  return Entries().size();
}

}  // namespace rr
