#pragma once
// The prison block: a row of cells opening east onto the yard, each with its barred door that
// swings out, the trigger volume at the door, the prison point inside, the roaming floor and
// the guard post in front; and the prisoner that replaces a jailed worker.
#include <vector>

#include "engine/core/prefab.h"
#include "scenes/common/layout_json.h"

namespace rr {
class Transform;
}

namespace rr::checkpoint {

class PrisonManager;

std::vector<PrisonManager*> BuildPrison(const layout::Json& root, Transform* env);
// A roaming prisoner in the block's jumpsuit, with its tuned agent and roamer.
Prefab PrisonerPrefab(const layout::Json& root);

}  // namespace rr::checkpoint
