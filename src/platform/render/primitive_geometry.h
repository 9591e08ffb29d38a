#pragma once
// The unit primitive meshes, as vertex lists (no GL here: the GL side uploads them).
//
//   Box        1 x 1 x 1, centred on the origin
//   Cylinder   diameter 1, height 2, centred (as game engines usually make it)
//   Sphere     diameter 1, centred
//   Capsule    diameter 1, height 2, centred
//   Quad       1 x 1 in the x/z plane, facing up (+y): floors, rings, shadows
//
// No triangle is degenerate: the bands at a pole are triangles, not flattened quads.
//
// Triangles are counter-clockwise seen from outside; normals point outwards.

#include <cstdint>
#include <vector>

#include "platform/render/renderer.h"

namespace engine {

struct PrimitiveVertex {
  float position[3];
  float normal[3];
};

struct PrimitiveGeometry {
  std::vector<PrimitiveVertex> vertices;
  std::vector<uint16_t> indices;
};

/// The box's faces, four vertices each in this order (vertices 4f to 4f + 3).
enum class BoxFace : uint8_t { PlusX, MinusX, Top, Bottom, PlusZ, MinusZ };
constexpr uint32_t BoxFaceBit(BoxFace face) {
  return 1u << static_cast<uint32_t>(face);
}

/// Builds one of the unit meshes.
PrimitiveGeometry MakePrimitive(PrimitiveMesh mesh);

/// A unit sphere with `segments` around (even, at least 4) and half as many bands from
/// pole to pole: coarser for what looks small on screen.
PrimitiveGeometry MakeSphere(int segments);
/// The upper half of that sphere (y >= 0), open at the equator.
PrimitiveGeometry MakeHemisphere(int segments);
/// The side of the unit cylinder (diameter 1, height 2) without its caps.
PrimitiveGeometry MakeTube(int segments);

}  // namespace engine
