#pragma once
// RenderInstance: what one drawn instance carries to the GPU (96 bytes), and the
// helpers that fill it. No GL here: the gathering code and its benchmarks use it.

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector.h"

namespace engine {

struct RenderInstance {
  float model[16];  ///< column-major model matrix
  float color[4];   ///< linear RGBA
  float params[4];  ///< x: rim darkening, y: flat shape (SpriteShape), z, w: shape values;
                    ///< a kept box's w: the faces left out (kHideFacesParam)

  void Set(const Matrix4x4& m, const Color& c, float rim = 0.0f, float shape = 0.0f, float p2 = 0.0f,
           float p3 = 0.0f) {
    for (int i = 0; i < 16; ++i) model[i] = m.m[static_cast<size_t>(i)];
    color[0] = c.r;
    color[1] = c.g;
    color[2] = c.b;
    color[3] = c.a;
    params[0] = rim;
    params[1] = shape;
    params[2] = p2;
    params[3] = p3;
  }
};

/// The params slot of a kept (baked) box that lists the faces it leaves out, one bit
/// per face (BoxFaceBit in primitive_geometry.h): faces that can never be seen.
inline constexpr int kHideFacesParam = 3;

static_assert(sizeof(RenderInstance) == 96, "the GPU layout expects 24 floats");

}  // namespace engine
