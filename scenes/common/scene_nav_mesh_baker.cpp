/*
 * Bakes navigation in Awake from the settings the scene builder filled in, keeps whether that
 * succeeded, and shows both in the inspector.
 */
#include "scenes/common/scene_nav_mesh_baker.h"

#include "engine/navigation/nav_mesh.h"

namespace rr {

void SceneNavMeshBaker::Awake() { baked = NavMesh::Bake(settings); }

void SceneNavMeshBaker::Describe(Inspector& in) const {
  in.Field("baked", baked);
  in.Field("agentRadius", settings.agentRadius);
  in.Field("agentHeight", settings.agentHeight);
  in.Field("walkableLayers", settings.walkableLayers);
  in.Field("obstacleLayers", settings.obstacleLayers);
}

}  // namespace rr
