#pragma once
// The scanner arch in the inner fence: two pillars and a beam, the red and the green lamp on
// top, the verdict board above them and the walk-through volume.
#include "scenes/common/layout_json.h"

namespace rr {
class Transform;
}

namespace rr::checkpoint {

class ScannerZone;

ScannerZone* BuildScanner(const layout::Json& root, Transform* env);

}  // namespace rr::checkpoint
