#pragma once
// A path over the navigation mesh: its corners from start to end, and whether it gets there.
#include <vector>

#include "engine/math/vector.h"

namespace rr {

enum class NavMeshPathStatus {
  PathComplete,  // reaches the requested end
  PathPartial,   // ends at the reachable point nearest the requested end
  PathInvalid,   // no path: start or end off the mesh
};

const char* ToString(NavMeshPathStatus status);

class NavMeshPath {
 public:
  // Start first, end last; empty while invalid.
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

  void ClearCorners() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
};

}  // namespace rr
