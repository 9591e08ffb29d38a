#pragma once
// InstancedMesh: a unit mesh on the GPU with one buffer of per-instance data, drawn
// with a single instanced call. Inside src/platform/render only.
//
// Instance layout (render_instance.h): a model matrix (attributes 2-5), a colour (6)
// and four shading parameters (7).

#include <span>

#include "platform/render/gl/gl_api.h"
#include "platform/render/primitive_geometry.h"
#include "platform/render/render_instance.h"

namespace engine::gl {

class InstancedMesh {
 public:
  InstancedMesh() = default;
  ~InstancedMesh();
  InstancedMesh(const InstancedMesh&) = delete;
  InstancedMesh& operator=(const InstancedMesh&) = delete;

  void Create(const PrimitiveGeometry& geometry);
  /// Makes room for `count` instances (keeping none of the old contents when it grows).
  void Reserve(size_t count);
  /// Writes instances [first, first + data.size()) of the buffer.
  void Write(size_t first, std::span<const RenderInstance> data);
  /// One instanced draw of the first `count` instances.
  void Draw(size_t count) const { Draw(0, count); }
  /// One instanced draw of instances [first, first + count).
  void Draw(size_t first, size_t count) const;
  size_t Capacity() const { return capacity_; }
  int Triangles() const { return indexCount_ / 3; }
  int Vertices() const { return vertexCount_; }

 private:
  void PointInstances(size_t first) const;

  GLuint vao_ = 0, vertices_ = 0, indices_ = 0, instances_ = 0;
  GLsizei indexCount_ = 0;
  int vertexCount_ = 0;
  size_t capacity_ = 0;
  mutable size_t pointedAt_ = 0;  ///< the first instance the attributes point at
};

}  // namespace engine::gl
