/*
 * Copies vertex data into GL buffers and records in vertex array objects how to read it, so a draw
 * has little more to do than bind one. GpuMesh holds geometry with an index list and draws it by
 * instance count. StreamBuffer needs Init before its first Upload, and Upload leaves the vertex
 * array bound for the draw that follows. In both, the name 0 means not created yet, and the
 * destructors call GL, so the context must still be current then.
 */
#include "runtime/gpu_buffers.h"

#include "runtime/gl.h"

namespace rr {

GpuMesh::~GpuMesh() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

void GpuMesh::Upload(const Mesh& source, unsigned instanceBuffer) {
  // Works on a copy, because missing normals are filled in and the caller's mesh is const.
  Mesh mesh = source;
  if (mesh.normals.size() != mesh.vertices.size()) mesh.RecalculateNormals();
  std::vector<float> interleaved;
  interleaved.reserve(mesh.vertices.size() * 6);
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vector3& p = mesh.vertices[i];
    const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0);
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  glGenVertexArrays(1, &vao_);
  // Bound before the buffers: the vertex array records the attribute pointers and the index buffer
  // set while it is bound.
  glBindVertexArray(vao_);
  glGenBuffers(1, &vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // Six floats make a vertex, so the stride is 24 bytes; the position starts at byte 0 and the
  // normal at byte 12.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(std::uint32_t)),
               mesh.triangles.data(), GL_STATIC_DRAW);
  indexCount_ = static_cast<int>(mesh.triangles.size());
  if (instanceBuffer) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = sizeof(InstanceData);
    // InstanceData is read as six groups of four floats, 96 bytes per instance: i = 0..3 are the
    // matrix columns, i = 4 the colour at byte 64, i = 5 the emission at byte 80. This relies on
    // the struct's field order. The divisor of 1 moves to the next entry per instance instead of
    // per vertex.
    for (int i = 0; i < 6; ++i) {
      glEnableVertexAttribArray(static_cast<GLuint>(2 + i));
      glVertexAttribPointer(static_cast<GLuint>(2 + i), 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(static_cast<std::size_t>(i) * 4 * sizeof(float)));
      glVertexAttribDivisor(static_cast<GLuint>(2 + i), 1);
    }
  }
  glBindVertexArray(0);
}

void GpuMesh::DrawInstanced(int instances) const {
  // The index count stays 0 until Upload, so a mesh without data draws nothing.
  if (!indexCount_ || instances <= 0) return;
  glBindVertexArray(vao_);
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, instances);
}

StreamBuffer::~StreamBuffer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

void StreamBuffer::Init(std::initializer_list<std::pair<int, int>> layout) {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  stride_ = 0;
  // The stride needs a pass of its own, since the first attribute pointer already uses the total.
  // A layout of (0, 2), (1, 4) gives 6 floats or 24 bytes, with offsets 0 and 8.
  for (const auto& [location, count] : layout) stride_ += count;
  int offset = 0;
  for (const auto& [location, count] : layout) {
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    glVertexAttribPointer(static_cast<GLuint>(location), count, GL_FLOAT, GL_FALSE,
                          stride_ * static_cast<GLsizei>(sizeof(float)),
                          reinterpret_cast<void*>(static_cast<std::size_t>(offset) * sizeof(float)));
    offset += count;
  }
  glBindVertexArray(0);
}

void StreamBuffer::Upload(const std::vector<float>& data) {
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const std::size_t bytes = data.size() * sizeof(float);
  // Grows to twice the need, so slowly growing data seldom reallocates: 1000 bytes into an empty
  // buffer reserve 2000, and 1500 later fit. The buffer keeps its name, so the attribute pointers
  // from Init stay valid.
  if (bytes > capacity_) {
    capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

}  // namespace rr
