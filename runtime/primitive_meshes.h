#pragma once
// The built-in primitives in the sizes MeshRenderer documents, with normals.
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace rr {

Mesh BuildPrimitiveMesh(PrimitiveType type);

}  // namespace rr
