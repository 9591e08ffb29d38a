/*
 * Keeps a CPU copy of world-space vertices for many instances of one mesh and mirrors the changed
 * parts into a GL buffer. Create must come first, since Reset sizes its arrays from the unit mesh
 * and fills the buffers generated there. After Reset, Bake writes vertices and marks spans dirty,
 * Upload sends those spans and clears the marks, and Draw picks a run of instances by index
 * offset. Bake makes no GL calls; the others need a current context.
 */
#include "platform/render/gl/baked_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::gl {
namespace {

constexpr size_t kBoxVertices = 24;

uint8_t Unorm8(float v) {
  // Rounds to the nearest step: 0.5 gives 127.5, stored as 128. The clamp keeps the cast from
  // wrapping.
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

BakedBatch::~BakedBatch() {
  // Never created (no GL context came up): nothing to give back.
  if (vao_ == 0) return;
  glDeleteVertexArrays(1, &vao_);
  const GLuint buffers[2] = {vertexBuffer_, indexBuffer_};
  glDeleteBuffers(2, buffers);
}

void BakedBatch::Create(const PrimitiveGeometry& geometry) {
  unit_ = geometry.vertices;
  unitIndices_ = geometry.indices;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // The vertex array records this binding, so it must be bound first; Draw then needs only the
  // vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
}

void BakedBatch::Reset(size_t count) {
  const size_t perInstance = unit_.size();
  if (count > capacity_) {
    // Capacity doubles from at least 64, so a count of 300 after 128 allocates 512. A smaller
    // count keeps the existing buffers.
    size_t grown = capacity_ < 64 ? 64 : capacity_;
    while (grown < count) grown *= 2;
    // Every instance's indices are the unit mesh's, moved to its own vertices.
    std::vector<uint32_t> indices;
    indices.reserve(grown * unitIndices_.size());
    // With 24 vertices per instance, unit index 5 of instance 2 becomes 53. Sums soon pass 16
    // bits, hence the 32-bit indices.
    for (size_t i = 0; i < grown; ++i)
      for (const uint16_t index : unitIndices_)
        indices.push_back(static_cast<uint32_t>(i * perInstance + index));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grown * perInstance * sizeof(Vertex)), nullptr,
                 GL_DYNAMIC_DRAW);
    capacity_ = grown;
  }
  count_ = count;
  vertices_.assign(count * perInstance, Vertex{});
  // Rounds up, so 65 instances take two spans. None starts dirty: an instance must be baked before
  // it is drawn.
  dirty_.assign((count + kSpan - 1) / kSpan, Dirty{});
  dirtySpans_.clear();
  dirtySpans_.reserve(dirty_.size());
}

void BakedBatch::Bake(size_t index, const RenderInstance& instance) {
  if (index >= count_) return;
  const float* m = instance.model;
  // The inverse transpose of a rotation and scale (no shear): each axis divided by its
  // squared length, as the instanced shader does.
  float axes[3];
  for (int a = 0; a < 3; ++a) {
    const float* c = m + 4 * a;
    const float len2 = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
    // An axis scaled by 2 gets 1/4, which times its column of length 2 leaves the wanted 1/2. A
    // flattened axis gets a large finite factor instead of a division by zero.
    axes[a] = len2 > 1e-8f ? 1.0f / len2 : 1e8f;
  }
  uint8_t colour[4];
  for (int i = 0; i < 4; ++i) colour[i] = Unorm8(instance.color[i]);
  Vertex* out = vertices_.data() + index * unit_.size();
  // Faces left out (four vertices each, as the box's) collapse to a point: nothing to draw.
  const uint32_t hidden =
      unit_.size() == kBoxVertices ? static_cast<uint32_t>(instance.params[kHideFacesParam]) : 0u;
  for (size_t vi = 0; vi < unit_.size(); ++vi) {
    const PrimitiveVertex& v = unit_[vi];
    // Bit f hides vertices 4f to 4f + 3: a mask of 5 drops 0-3 and 8-11.
    if (((hidden >> (vi / 4)) & 1u) != 0u) {
      *out++ = Vertex{{m[12], m[13], m[14]}, {0.0f, 1.0f, 0.0f}, {0, 0, 0, 0}};
      continue;
    }
    const float* p = v.position;
    for (int r = 0; r < 3; ++r)
      out->position[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
    const float nx = v.normal[0] * axes[0], ny = v.normal[1] * axes[1], nz = v.normal[2] * axes[2];
    float n[3];
    for (int r = 0; r < 3; ++r) n[r] = m[r] * nx + m[4 + r] * ny + m[8 + r] * nz;
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const float k = length > 1e-12f ? 1.0f / length : 0.0f;
    for (int r = 0; r < 3; ++r) out->normal[r] = n[r] * k;
    std::copy_n(colour, 4, out->color);
    ++out;
  }
  Dirty& span = dirty_[index / kSpan];
  // A clean span has first at UINT32_MAX, so it is listed once however many of its instances are
  // baked.
  if (span.first == UINT32_MAX) dirtySpans_.push_back(static_cast<uint32_t>(index / kSpan));
  // Baking 70 and 100 makes span 1 cover [70, 101); the unchanged instances between are sent too.
  span.first = std::min(span.first, static_cast<uint32_t>(index));
  span.end = std::max(span.end, static_cast<uint32_t>(index + 1));
}

void BakedBatch::Upload() {
  if (dirtySpans_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const size_t perInstance = unit_.size() * sizeof(Vertex);
  for (const uint32_t s : dirtySpans_) {
    Dirty& span = dirty_[s];
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(span.first * perInstance),
                    static_cast<GLsizeiptr>((span.end - span.first) * perInstance),
                    vertices_.data() + span.first * unit_.size());
    // Back to clean, or the next Bake would not list this span again.
    span = Dirty{};
  }
  dirtySpans_.clear();
}

void BakedBatch::Draw(size_t first, size_t count) const {
  if (count == 0 || first >= count_) return;
  // Cannot wrap below zero, as first < count_ was checked above.
  count = std::min(count, count_ - first);
  glBindVertexArray(vao_);
  const size_t perInstance = unitIndices_.size();
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * perInstance), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(first * perInstance * sizeof(uint32_t)));
}

}  // namespace engine::gl
