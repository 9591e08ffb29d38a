/*
 * Holds a unit mesh in static buffers and a growing buffer of instance data, and draws ranges of
 * instances with one call each. Create must run before the other GL calls, as it makes the vertex
 * array and the buffers. Write fills the instance buffer, growing it through Reserve when needed.
 * Draw selects its range by moving the instance attributes, and pointedAt_ remembers where they
 * point so that repeated draws from the same start skip that work.
 */
#include "platform/render/gl/instanced_mesh.h"

#include <cstddef>

namespace engine::gl {

InstancedMesh::~InstancedMesh() {
  // Never created (no GL context came up): there is nothing to give back, and no GL to call.
  if (vao_ == 0) return;
  glDeleteVertexArrays(1, &vao_);
  const GLuint buffers[3] = {vertices_, indices_, instances_};
  glDeleteBuffers(3, buffers);
}

void InstancedMesh::Create(const PrimitiveGeometry& geometry) {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vertices_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(PrimitiveVertex)),
               geometry.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PrimitiveVertex),
                        reinterpret_cast<const void*>(offsetof(PrimitiveVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(PrimitiveVertex),
                        reinterpret_cast<const void*>(offsetof(PrimitiveVertex, normal)));
  glGenBuffers(1, &indices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(uint16_t)),
               geometry.indices.data(), GL_STATIC_DRAW);
  indexCount_ = static_cast<GLsizei>(geometry.indices.size());
  vertexCount_ = static_cast<int>(geometry.vertices.size());

  glGenBuffers(1, &instances_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  for (GLuint location = 2; location < 8; ++location) {
    glEnableVertexAttribArray(location);
    // A divisor of 1 advances these attributes once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
  }
  // Any value but 0 works: it makes the call below pass its early return and set the pointers for
  // the first time.
  pointedAt_ = 1;  // not yet pointed anywhere
  PointInstances(0);
  glBindVertexArray(0);
}

// The vertex array must be bound by the caller, because the pointers are stored in it. Each
// pointer also captures the buffer bound at that moment, hence the bind of instances_.
void InstancedMesh::PointInstances(size_t first) const {
  // GL 3.3 has no base instance: a range starts where the attributes point.
  if (first == pointedAt_) return;
  pointedAt_ = first;
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  constexpr GLsizei stride = sizeof(RenderInstance);
  const size_t base = first * sizeof(RenderInstance);
  const auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
  // A mat4 attribute takes four locations, one per column; column 2 goes to location 4, 32 bytes
  // into the model.
  for (int column = 0; column < 4; ++column)
    glVertexAttribPointer(
        static_cast<GLuint>(2 + column), 4, GL_FLOAT, GL_FALSE, stride,
        at(offsetof(RenderInstance, model) + static_cast<size_t>(column) * 4 * sizeof(float)));
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(RenderInstance, color)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(RenderInstance, params)));
}

void InstancedMesh::Reserve(size_t count) {
  if (count <= capacity_) return;
  size_t grown = capacity_ < 64 ? 64 : capacity_;
  while (grown < count) grown *= 2;
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  // New storage under the same buffer name leaves the attribute pointers valid, so they need no
  // update after growth.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grown * sizeof(RenderInstance)), nullptr,
               GL_DYNAMIC_DRAW);
  capacity_ = grown;
}

void InstancedMesh::Write(size_t first, std::span<const RenderInstance> data) {
  if (data.empty()) return;
  // Growth drops what was written before, so a list sent in several parts needs a Reserve for its
  // full size first.
  Reserve(first + data.size());
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(RenderInstance)),
                  static_cast<GLsizeiptr>(data.size() * sizeof(RenderInstance)), data.data());
}

// The range is not checked against the capacity; the caller keeps first + count within what it has
// written.
void InstancedMesh::Draw(size_t first, size_t count) const {
  if (count == 0) return;
  glBindVertexArray(vao_);
  PointInstances(first);
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
}

}  // namespace engine::gl
