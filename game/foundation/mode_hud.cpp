#include "game/foundation/mode_hud.h"

#include <optional>

#include "engine/core/object.h"

namespace rr {
namespace {

struct Entry {
  ObjectId owner;
  ModeHud::Actions actions;
};

std::optional<Entry>& Current() {
  static std::optional<Entry> entry;
  return entry;
}

// The live entry's actions, or null; a dead owner's entry is dropped.
const ModeHud::Actions* Live() {
  auto& e = Current();
  if (e && !ObjectRegistry::Resolve(e->owner)) e.reset();
  return e ? &e->actions : nullptr;
}

template <class F, class... Args>
bool CallIf(const F& fn, Args... args) {
  if (!fn) return false;
  F copy = fn;  // the action may unregister (a home button that unloads the scene)
  copy(args...);
  return true;
}

}  // namespace

void ModeHud::Register(const Object& owner, Actions actions) { Current() = Entry{owner.id(), std::move(actions)}; }

void ModeHud::Unregister(const Object& owner) {
  if (Current() && Current()->owner == owner.id()) Current().reset();
}

bool ModeHud::Exists() { return Live() != nullptr; }

bool ModeHud::SetPaused(bool paused) {
  const Actions* a = Live();
  return a && CallIf(a->setPaused, paused);
}

bool ModeHud::Home() {
  const Actions* a = Live();
  return a && CallIf(a->home);
}

bool ModeHud::Restart() {
  const Actions* a = Live();
  return a && CallIf(a->restart);
}

}  // namespace rr
