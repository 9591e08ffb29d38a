#pragma once
// SceneRenderer: draws a scene's renderers through OpenGL 3.3 core, seen by its
// main camera. The only door to GL for the 3D world: nothing of GL shows here.
//
//   Init(error)                 with a current GL 3.3 context: shaders and meshes
//   Render(scene, viewport...)  one frame: clears the viewport to the camera's
//                               background, draws, and leaves depth and blending off
//   SetStyle(style)             light and fog, shadows, sprite shapes, animator motions, figures
//   Stats()                     what the last frame drew (draw calls, instances)
//
// What it draws, from the scene's RenderRegistry:
//   MeshRenderer          the unit primitive (primitive_geometry.h) in its material
//                         colour, lit by one directional light and an ambient term;
//                         instanced, one draw call per mesh kind whatever the count.
//                         Mesh renderers that do not move are kept on the GPU and only
//                         those that changed (colour, pose, an animator trigger) are
//                         written again, so a frame costs what changed, not what exists.
//                         A large box's top is drawn only around the boxes lying on
//                         it (frame_gather.h): the floor under the tiles is not shaded.
//                         A box marked cutAway is drawn with a notch down to a low rim
//                         where it would hide a figure from the camera (wall_cut.h).
//   SkinnedMeshRenderer   the figure it names (style.figures, figure.h) standing in its
//                         object's box, in its main material colour, posed each frame
//                         by its channels (its own speed and turning, its animator's
//                         triggers); a soft round shadow under it
//   SpriteRenderer        a flat 1 x 1 quad in the object's x/z plane, shaped by its
//                         sprite name (style.spriteShapes), tinted, drawn after the
//                         opaque world in sorting order
//   ParticleSystem        camera-facing soft discs, one per live particle
// A mesh renderer whose object (or parent) carries an animator plays the motion of the
// last trigger fired when the style names it (a tile's flip: a half-turn, a lift and
// a small bounce), from the time the animator gives (a trigger may show later: a
// ripple waits its turn). Characters are drawn where their bodies stand between two physics
// steps (Time::FixedStepFraction), so they move smoothly at any display rate.
//
// Per frame nothing is allocated once the buffers have grown to the scene.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/render/figure.h"
#include "platform/render/wall_cut.h"

namespace engine {

class Scene;

/// A motion a mesh renderer plays when its animator fires `trigger`.
struct TriggerMotion {
  std::string trigger;
  float duration = 0.35f;  ///< seconds
  float turns = 0.5f;      ///< turns about the object's x axis (0.5: a half-turn)
  float lift = 0.25f;      ///< world units up at the middle of the motion
  float bounce = 0.12f;    ///< share of extra width at the landing, easing back
  float punch = 0.0f;      ///< share of extra size at the middle of the motion (a pop)
  float flash = 0.0f;      ///< share of the way to white at the middle of the motion
};

enum class SpriteShape : uint8_t { Solid, DottedRing, Ring, Disc, Arrow };

struct SpriteShapeName {
  std::string sprite;
  SpriteShape shape = SpriteShape::Solid;
};

/// The world's light: the sun, the sky's and the ground's ambient, a fog towards the back.
struct Lighting {
  Vector3 direction{-0.4f, -1.0f, 0.55f};  ///< where the light goes (normalised when drawn)
  Color color{0.66f, 0.63f, 0.58f, 1.0f};
  Color ambient{0.44f, 0.45f, 0.5f, 1.0f};        ///< on faces looking up
  Color groundAmbient{0.44f, 0.45f, 0.5f, 1.0f};  ///< on faces looking down (sides get the mean)
  Color fogColor{0.56f, 0.78f, 0.91f, 1.0f};
  float fogStart = 30.0f;  ///< view depth (world units ahead of the camera) where the fog begins
  float fogEnd = 80.0f;    ///< ... and where it is thickest
  float fogAmount = 0.0f;  ///< share of the fog colour at its thickest (0: no fog)
};

struct RenderStyle {
  Lighting light;
  float shadowRadius = 0.55f;  ///< of a figure's blob shadow, in figure widths ... times 2
  float shadowAlpha = 0.45f;
  float shadowHeight = 0.21f;  ///< above the figure's feet (the floor's top)
  float shadowStretch = 0.0f;  ///< share of a figure's true sun shadow its soft shadow reaches
  float runSpeed = 7.0f;       ///< the ground speed at which a figure's Speed channel is 1
  CutShape wallCut;            ///< how boxes marked cutAway open around hidden figures
  std::vector<TriggerMotion> motions;
  std::vector<SpriteShapeName> spriteShapes;
  /// The figures skinned mesh renderers name (SkinnedMeshRenderer::figure); one that
  /// names none of these is a plain capsule.
  std::vector<FigureDesc> figures;
};

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;           ///< everything drawn
  int keptInstances = 0;       ///< of them, kept on the GPU from earlier frames
  int rewrittenInstances = 0;  ///< kept ones written again this frame
  int rebuilds = 0;            ///< kept lists rebuilt since the renderer started (its renderers changed)
  int triangles = 0;           ///< submitted to GL (before culling)
  int vertices = 0;            ///< shaded: each instance's vertices
};

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Compiles the shaders and uploads the meshes; needs a current GL 3.3 context.
  /// On failure returns false and says why in `error`.
  bool Init(std::string& error);
  void SetStyle(const RenderStyle& style);
  const RenderStyle& Style() const;

  /// Draws `scene` into the viewport (drawable pixels, origin bottom-left) of a
  /// drawable of the given size; the bars around it are cleared to black.
  void Render(Scene& scene, int viewportX, int viewportY, int viewportWidth, int viewportHeight,
              int drawableWidth, int drawableHeight);
  const RenderStats& Stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
