/*
 * Restarts a timer when a scene loads or when some button in the world yields a click point, and
 * returns a message once more than 60 s of clock time pass without either.
 */
#include "bot/way_on.h"

#include "bot/world_walk.h"
#include "engine/ui/button.h"
#include "runtime/widget_actions.h"

namespace rr::bot {

void WayOn::SceneLoaded(World&, const PlayClock& clock) { lastWayOn_ = clock.time; }

std::string WayOn::EverySecond(World& world, const PlayClock& clock) {
  bool any = false;
  ForEach<Button>(world, [&](const Button& b) {
    Vector2 at;
    any = any || WidgetClickPoint(*b.gameObject(), at).ok();
  });
  if (any) {
    lastWayOn_ = clock.time;
    return {};
  }
  if (clock.time - lastWayOn_ > kPatience)
    return "nothing on screen could be tapped for " + std::to_string(static_cast<int>(clock.time - lastWayOn_)) +
           " s: the player is stuck on " + clock.scene;
  return {};
}

}  // namespace rr::bot
