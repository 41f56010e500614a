/*
 * Turns an object by premultiplying a yaw scaled by frame time, so a tilted object still turns
 * about its parent's vertical axis.
 */
#include "game/frontend/turntable.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace rr {

void Turntable::Update() {
  transform()->SetLocalRotation(Euler(0, degreesPerSecond * Time::deltaTime(), 0) * transform()->localRotation());
}

void Turntable::Describe(Inspector& in) const { in.Field("degreesPerSecond", degreesPerSecond); }

}  // namespace rr
