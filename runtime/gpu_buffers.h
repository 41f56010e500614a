#pragma once
// Small owners of GL buffers: a static indexed mesh, and a vertex stream rewritten each frame.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/mesh.h"

namespace rr {

class GpuMesh {
 public:
  GpuMesh() = default;
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Positions at location 0, normals at 1; instanceBuffer (if any) feeds the per-instance
  // matrix at 2..5, colour at 6 and emission at 7.
  void Upload(const Mesh& mesh, unsigned instanceBuffer);
  void DrawInstanced(int instances) const;
  bool empty() const { return indexCount_ == 0; }

 private:
  unsigned vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  int indexCount_ = 0;
};

// Attribute layout: each entry is (location, float count); vertices are packed floats.
class StreamBuffer {
 public:
  StreamBuffer() = default;
  ~StreamBuffer();
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;

  void Init(std::initializer_list<std::pair<int, int>> layout);
  // Uploads the floats and binds the vertex array for drawing.
  void Upload(const std::vector<float>& data);
  int floatsPerVertex() const { return stride_; }

 private:
  unsigned vao_ = 0, buffer_ = 0;
  std::size_t capacity_ = 0;
  int stride_ = 0;
};

struct InstanceData {
  float model[16];
  float color[4];
  float emission[4];
};

}  // namespace rr
