#include "platform/render/primitive_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr int kSegments = 24;  // around, for the mesh renderers' primitives

void AddVertex(PrimitiveGeometry& g, float px, float py, float pz, float nx, float ny, float nz) {
  g.vertices.push_back({{px, py, pz}, {nx, ny, nz}});
}

void AddQuadIndices(PrimitiveGeometry& g, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
  // a b c d counter-clockwise seen from outside.
  g.indices.insert(g.indices.end(), {a, b, c, a, c, d});
}

/// Like AddQuadIndices, leaving out the half that a pole (a or b edge of zero length) flattens.
void AddBandIndices(PrimitiveGeometry& g, uint16_t a, uint16_t b, uint16_t c, uint16_t d, bool firstPole,
                    bool secondPole) {
  if (!firstPole) g.indices.insert(g.indices.end(), {a, c, d});
  if (!secondPole) g.indices.insert(g.indices.end(), {a, b, c});
}

PrimitiveGeometry Box() {
  PrimitiveGeometry g;
  struct Face {
    float n[3], u[3], v[3];
  };
  const Face faces[6] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const Face& f : faces) {
    const auto base = static_cast<uint16_t>(g.vertices.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      float p[3];
      for (int i = 0; i < 3; ++i) p[i] = 0.5f * (f.n[i] + c[0] * f.u[i] + c[1] * f.v[i]);
      AddVertex(g, p[0], p[1], p[2], f.n[0], f.n[1], f.n[2]);
    }
    AddQuadIndices(g, base, base + 1, base + 2, base + 3);
  }
  return g;
}

/// A surface of revolution about y: rings from bottom to top, each a (radius, y,
/// normal radial part, normal y part) profile point.
struct ProfilePoint {
  float radius, y, nr, ny;
};

void Revolve(PrimitiveGeometry& g, const std::vector<ProfilePoint>& profile, int segments = kSegments) {
  const auto base = static_cast<uint16_t>(g.vertices.size());
  for (const ProfilePoint& p : profile) {
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments);
      const float cx = std::cos(a), sz = std::sin(a);
      AddVertex(g, p.radius * cx, p.y, p.radius * sz, p.nr * cx, p.ny, p.nr * sz);
    }
  }
  const int row = segments + 1;
  for (size_t r = 0; r + 1 < profile.size(); ++r)
    for (int s = 0; s < segments; ++s) {
      const auto a = static_cast<uint16_t>(base + r * row + s);
      const auto b = static_cast<uint16_t>(a + row);
      // Going up the profile and around +angle (x to z) is clockwise from outside: flip.
      // At a pole a ring has no width: only one triangle of the quad has an area.
      AddBandIndices(g, a, b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(a + 1),
                     profile[r].radius <= 0.0f, profile[r + 1].radius <= 0.0f);
    }
}

void AddCap(PrimitiveGeometry& g, float y, float ny) {
  const auto centre = static_cast<uint16_t>(g.vertices.size());
  AddVertex(g, 0, y, 0, 0, ny, 0);
  for (int s = 0; s <= kSegments; ++s) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
    AddVertex(g, 0.5f * std::cos(a), y, 0.5f * std::sin(a), 0, ny, 0);
  }
  for (int s = 0; s < kSegments; ++s) {
    const auto a = static_cast<uint16_t>(centre + 1 + s);
    const auto b = static_cast<uint16_t>(a + 1);
    if (ny > 0)
      g.indices.insert(g.indices.end(), {centre, b, a});
    else
      g.indices.insert(g.indices.end(), {centre, a, b});
  }
}

/// Half a sphere of radius 0.5 centred at (0, cy, 0), the upper one when `up`, in
/// `half` bands from the equator to the pole.
void HemisphereProfile(std::vector<ProfilePoint>& out, float cy, bool up, int half) {
  for (int i = 0; i <= half; ++i) {
    // Latitude from the equator to a pole (or from a pole to the equator, bottom half).
    const float t = up ? static_cast<float>(i) / static_cast<float>(half)
                       : static_cast<float>(i - half) / static_cast<float>(half);
    const float lat = t * 0.5f * std::numbers::pi_v<float>;
    // The poles themselves sit exactly on the axis.
    const float radius = i == (up ? half : 0) ? 0.0f : 0.5f * std::cos(lat);
    out.push_back({radius, cy + 0.5f * std::sin(lat), std::cos(lat), std::sin(lat)});
  }
}

PrimitiveGeometry Capsule() {
  PrimitiveGeometry g;
  std::vector<ProfilePoint> profile;
  HemisphereProfile(profile, -0.5f, false, kSegments / 4);
  HemisphereProfile(profile, 0.5f, true, kSegments / 4);
  Revolve(g, profile);
  return g;
}

PrimitiveGeometry Cylinder() {
  PrimitiveGeometry g = MakeTube(kSegments);
  AddCap(g, 1.0f, 1.0f);
  AddCap(g, -1.0f, -1.0f);
  return g;
}

PrimitiveGeometry Quad() {
  PrimitiveGeometry g;
  AddVertex(g, -0.5f, 0, -0.5f, 0, 1, 0);
  AddVertex(g, -0.5f, 0, 0.5f, 0, 1, 0);
  AddVertex(g, 0.5f, 0, 0.5f, 0, 1, 0);
  AddVertex(g, 0.5f, 0, -0.5f, 0, 1, 0);
  AddQuadIndices(g, 0, 1, 2, 3);
  return g;
}

}  // namespace

PrimitiveGeometry MakeSphere(int segments) {
  segments = std::max(segments / 2 * 2, 4);
  PrimitiveGeometry g;
  std::vector<ProfilePoint> profile;
  HemisphereProfile(profile, 0.0f, false, segments / 4 > 0 ? segments / 4 : 1);
  profile.pop_back();  // the equator is the first point of the upper half
  HemisphereProfile(profile, 0.0f, true, segments / 4 > 0 ? segments / 4 : 1);
  Revolve(g, profile, segments);
  return g;
}

PrimitiveGeometry MakeHemisphere(int segments) {
  segments = std::max(segments / 2 * 2, 4);
  PrimitiveGeometry g;
  std::vector<ProfilePoint> profile;
  HemisphereProfile(profile, 0.0f, true, segments / 4 > 0 ? segments / 4 : 1);
  Revolve(g, profile, segments);
  return g;
}

PrimitiveGeometry MakeTube(int segments) {
  PrimitiveGeometry g;
  Revolve(g, {{0.5f, -1.0f, 1, 0}, {0.5f, 1.0f, 1, 0}}, std::max(segments, 3));
  return g;
}

PrimitiveGeometry MakePrimitive(PrimitiveMesh mesh) {
  switch (mesh) {
    case PrimitiveMesh::Box:
      return Box();
    case PrimitiveMesh::Cylinder:
      return Cylinder();
    case PrimitiveMesh::Sphere:
      return MakeSphere(kSegments);
    case PrimitiveMesh::Capsule:
      return Capsule();
    case PrimitiveMesh::Quad:
      return Quad();
  }
  return Box();
}

}  // namespace engine
