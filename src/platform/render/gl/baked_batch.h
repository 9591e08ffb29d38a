#pragma once
// BakedBatch: many kept instances of one unit mesh, baked into world-space vertices
// on the CPU and drawn as one plain indexed mesh. Inside src/platform/render only.
//
// A software rasteriser pays a fixed price for every instance of an instanced draw
// (its vertex stage runs once per instance), so hundreds of small boxes cost far more
// instanced than the same triangles in one mesh; a GPU does not mind either way. An
// instance is baked again only when it changed, and only the spans of the buffer that
// hold changed instances are uploaded.
//
//   Create(geometry)            the unit mesh each instance copies
//   Reset(count)                room for `count` instances (all zero until baked)
//   Bake(index, instance)       writes one instance's vertices (model, colour) on the CPU
//   Upload()                    sends the changed spans to the GPU
//   Draw(first, count)          one draw of instances [first, first + count)
//
// Vertex layout: world position (attribute 0), world normal (1),
// colour as 8-bit RGBA (2). Shading parameters are not kept: a kept mesh has none; a
// box's params[kHideFacesParam] lists faces to leave out (collapsed to a point).

#include <cstdint>
#include <vector>

#include "platform/render/gl/gl_api.h"
#include "platform/render/primitive_geometry.h"
#include "platform/render/render_instance.h"

namespace engine::gl {

class BakedBatch {
 public:
  BakedBatch() = default;
  ~BakedBatch();
  BakedBatch(const BakedBatch&) = delete;
  BakedBatch& operator=(const BakedBatch&) = delete;

  void Create(const PrimitiveGeometry& geometry);
  void Reset(size_t count);
  void Bake(size_t index, const RenderInstance& instance);
  void Upload();
  void Draw(size_t first, size_t count) const;

  size_t Count() const { return count_; }
  int Triangles() const { return static_cast<int>(unitIndices_.size() / 3); }
  int Vertices() const { return static_cast<int>(unit_.size()); }

  struct Vertex {
    float position[3];
    float normal[3];
    uint8_t color[4];
  };

 private:
  static constexpr size_t kSpan = 64;  ///< instances per upload span

  std::vector<PrimitiveVertex> unit_;
  std::vector<uint16_t> unitIndices_;
  std::vector<Vertex> vertices_;  ///< the CPU copy of the vertex buffer
  struct Dirty {
    uint32_t first = UINT32_MAX;
    uint32_t end = 0;
  };
  std::vector<Dirty> dirty_;  ///< per span of kSpan instances
  std::vector<uint32_t> dirtySpans_;
  GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  size_t count_ = 0;
  size_t capacity_ = 0;
};

}  // namespace engine::gl
