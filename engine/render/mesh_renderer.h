#pragma once
// Draws its object as a built-in primitive or a generated mesh, lit, in one colour.
// Primitives are in local units: Box 1 x 1 x 1; Sphere diameter 1; Capsule and Cylinder
// diameter 1 and height 2 along y; Plane 10 x 10 in x and z facing +y; Cone diameter 1 and
// height 1 along y with its base at y = -0.5. All are centred on the object.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/render/mesh.h"

namespace rr {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Cone };

const char* ToString(PrimitiveType type);

class MeshRenderer final : public Behaviour {
 public:
  PrimitiveType primitive = PrimitiveType::Box;
  std::shared_ptr<const Mesh> mesh;  // drawn instead of the primitive when set
  Color color = Color::white();
  Color emission = Color::black();   // added unlit; black for none
  std::string materialName;          // for dumps and the renderer's look-up of special looks
  bool castShadows = true;
  bool receiveShadows = true;

  // The local box of what is drawn, and the world box around it.
  Bounds localBounds() const;
  Bounds bounds() const;

  // Joins the world's render data while enabled.
  void OnEnable() override;
  void OnDisable() override;
  void Describe(Inspector& in) const override;
};

}  // namespace rr
