#pragma once
// The factory yard: grass, the concrete yard and the roads in and out, the fences with the
// factory gate, the exit gate and the inner check line, the pay booth, the shower room and the
// police post, with their signs. Fences and walls are solid and block the walkers' mesh.
#include <string>

#include "scenes/common/layout_json.h"

namespace rr {
class Text;
class Transform;
}  // namespace rr

namespace rr::checkpoint {

void BuildYard(const layout::Json& root, Transform* env);
// A sign over a prop: bold text on a dark board turned to the camera; returns the text.
Text* Sign(const std::string& name, Transform* parent, const Vector3& position, const std::string& text, float width = 3);

}  // namespace rr::checkpoint
