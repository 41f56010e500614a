#pragma once
// What the scenes cannot be built without, checked before the first frame: every tuning file
// is a JSON object and holds the members its scene is made of. The runners stop with exit 2
// and this message rather than build half a scene. Problems of single values are not checked
// here: each reads as its default with one error (layout_json.h).
#include <string>

namespace rr {

// The first problem ("data/raid_layout.json: not valid JSON (...)"); empty when there is none.
std::string ContentProblem();

}  // namespace rr
