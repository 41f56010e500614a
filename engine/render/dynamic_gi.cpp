/*
 * Forwards an environment refresh to the current world's RenderSettings.
 */
#include "engine/render/dynamic_gi.h"

#include "engine/render/render_settings.h"

namespace rr {

void DynamicGI::UpdateEnvironment() { RenderSettings::Current().UpdateEnvironment(); }

}  // namespace rr
