#pragma once
// Visiting every component of a type in the world, for the bot's checks (never per frame in
// game code: the game finds its objects through references).
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace rr::bot {

template <class T, class Fn>
void ForEach(World& world, Fn&& fn) {
  for (const auto& g : world.objects())
    for (const auto& c : g->components())
      if (auto* t = dynamic_cast<T*>(c.get())) fn(*t);
}

}  // namespace rr::bot
