/*
 * Stores a ribbon's points and measures them. The points stay in the space they were given in:
 * WorldPositions converts a copy on request, while Length adds up the stored values. Changing
 * useWorldSpace therefore reinterprets the same numbers and does not convert them.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/render/render_registry.h"

namespace rr {

void LineRenderer::SetPositionCount(int count) {
  count = std::max(count, 0);
  // Copied by value before the resize, which may move the storage. Growing {A, B} to 4 gives {A,
  // B, B, B}, so the added segments have zero length until they are set.
  Vector3 fill = positions_.empty() ? Vec3::zero : positions_.back();
  positions_.resize(static_cast<std::size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index < 0 || index >= positionCount()) {
    if (!warnedIndex_) Debug::LogWarning("LineRenderer.SetPosition: index " + std::to_string(index) + " is out of range.", this);
    warnedIndex_ = true;
    return;
  }
  positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3::zero;
  return positions_[static_cast<std::size_t>(index)];
}

// Replaces the count as well as the points, so no SetPositionCount is needed first.
void LineRenderer::SetPositions(const std::vector<Vector3>& positions) { positions_ = positions; }

std::vector<Vector3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions_;
  std::vector<Vector3> out;
  out.reserve(positions_.size());
  for (const Vector3& p : positions_) out.push_back(transform()->TransformPoint(p));
  return out;
}

float LineRenderer::Length() const {
  float total = 0;
  for (std::size_t i = 1; i < positions_.size(); ++i) total += Distance(positions_[i - 1], positions_[i]);
  // Two points would only retrace their single segment, so closing takes at least three. Looped
  // points at x = 0, 1 and 3 give 1 + 2 + 3 = 6.
  if (loop && positions_.size() > 2) total += Distance(positions_.back(), positions_.front());
  return total;
}

void LineRenderer::Describe(Inspector& in) const {
  in.Field("enabled", enabled());
  in.Field("positionCount", positionCount());
  in.BeginArray("positions");
  for (const Vector3& p : positions_) in.Field("", p);
  in.EndArray();
  in.Field("startWidth", startWidth);
  in.Field("endWidth", endWidth);
  in.Field("startColor", startColor);
  in.Field("endColor", endColor);
  in.Field("textureScale", textureScale);
  in.Field("useWorldSpace", useWorldSpace);
  in.Field("loop", loop);
  in.Field("widthMultiplier", widthMultiplier);
}

void LineRenderer::OnEnable() { RegisterRenderData(this); }
void LineRenderer::OnDisable() { UnregisterRenderData(this); }

}  // namespace rr
