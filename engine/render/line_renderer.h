#pragma once
// A flat ribbon through a list of points, facing the camera. Its texture repeats
// textureScale.x times along the whole line (Tile) or stretches once (Stretch).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace rr {

enum class LineTextureMode { Stretch, Tile };

class LineRenderer final : public Behaviour {
 public:
  bool useWorldSpace = true;  // points in world space, else in the object's local space
  bool loop = false;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  float widthMultiplier = 1;
  Color startColor = Color::white();
  Color endColor = Color::white();
  LineTextureMode textureMode = LineTextureMode::Tile;
  Vector2 textureScale{1, 1};  // the material's texture scale
  std::string textureName;     // for the renderer's look-up; "" draws plain colour

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Growing fills new points with the last one (or the origin); never negative.
  void SetPositionCount(int count);
  // An index out of range is ignored with one warning per renderer.
  void SetPosition(int index, const Vector3& position);
  Vector3 GetPosition(int index) const;  // the origin for an index out of range
  void SetPositions(const std::vector<Vector3>& positions);
  const std::vector<Vector3>& positions() const { return positions_; }
  // Points in world space, whichever space they are stored in.
  std::vector<Vector3> WorldPositions() const;
  // Sum of the distances between consecutive points (and back to the first when looping), in
  // the space the points are stored in.
  float Length() const;

  // Joins the world's render data while enabled.
  void OnEnable() override;
  void OnDisable() override;
  void Describe(Inspector& in) const override;

 private:
  std::vector<Vector3> positions_;
  bool warnedIndex_ = false;
};

}  // namespace rr
