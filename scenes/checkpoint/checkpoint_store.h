#pragma once
// The store kiosk: its walls and awning, the counter with the storekeeper behind it, two
// shelves with their placement areas, the hand-over volume and the spot where a worker stands.
#include "scenes/common/layout_json.h"

namespace rr {
class Transform;
}

namespace rr::checkpoint {

class StoreZone;

struct Store {
  StoreZone* zone = nullptr;
  Transform* spot = nullptr;
};

Store BuildStore(const layout::Json& root, Transform* env);

}  // namespace rr::checkpoint
