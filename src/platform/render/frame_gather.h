#pragma once
// FrameGather: turns a scene's renderers into instance lists for one frame, on the
// CPU (no GL here, so benchmarks and tests can run it alone).
//
// Mesh renderers that do not ride on a rigid body are "kept": their instances stay
// in `kept` from frame to frame and only those the registry reports as changed (or
// that play an animator motion) are written again, inside the range
// [keptDirtyBegin, keptDirtyEnd) of each mesh kind, and listed in keptWritten.
// Everything else ("moving": figures, meshes under rigid bodies; "flat": shadows,
// sprites, particles) is written every frame; figures are posed from their
// descriptions (figure.h) and drawn as round pieces in levels of detail. A change of
// the registry's lists rebuilds the kept lists (keptReset).
//
// Kept instances are grouped in chunks of kChunk consecutive ones with a world box
// each; only the ranges of chunks inside the view are drawn (keptRanges), merged so
// that a kind takes at most kMaxRanges draw calls. Out of view, 20,000 tiles cost
// neither gathering nor drawing.
//
// Kept boxes marked `cutAway` (walls, door posts) that stand between the camera and
// a figure are drawn cut (wall_cut.h): their kept instance is emptied while the cut
// pieces go with the moving boxes, and it comes back whole once nobody is hidden.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/ref.h"
#include "platform/math/matrix4x4.h"
#include "platform/render/figure.h"
#include "platform/render/interpolated_pose.h"
#include "platform/render/render_instance.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/wall_cut.h"

namespace engine {

class Animator;
class Camera;
class ParticleSystem;
class Scene;

class FrameGather {
 public:
  static constexpr int kMeshKinds = 5;
  static constexpr size_t kChunk = 128;
  static constexpr size_t kMaxRanges = 4;

  struct Range {
    size_t first = 0;
    size_t count = 0;
  };

  /// A figure's round pieces (figure.h's FigureMesh), each in levels of detail by its size on screen.
  enum FigurePart { kSpherePart, kHemispherePart, kTubePart, kFigureParts };
  static constexpr int kFigureLods = 4;
  static constexpr int kLodSegments[kFigureLods] = {6, 10, 16, 24};
  /// The largest step a silhouette may show, in pixels, when choosing a level.
  static constexpr float kSilhouetteError = 1.0f;

  struct Output {
    std::vector<RenderInstance> kept[kMeshKinds];
    size_t keptDirtyBegin[kMeshKinds] = {};
    size_t keptDirtyEnd[kMeshKinds] = {};
    bool keptReset = false;
    std::vector<uint32_t> keptWritten[kMeshKinds];  ///< indices written this frame (not on a reset)
    std::vector<Range> keptRanges[kMeshKinds];      ///< what to draw of `kept`
    std::vector<RenderInstance> moving[kMeshKinds];
    std::vector<RenderInstance> figure[kFigureParts][kFigureLods];
    std::vector<RenderInstance> flat;  ///< drawn in this order, after the meshes
  };

  /// The level of detail (index into kLodSegments) for a round part of `radius` pixels.
  static int LodFor(float radiusPixels);

  /// A figure's soft shadow on the floor at `under`: stretched away from the sun by the
  /// figure's height, smaller, fainter and further along the light the higher its body is
  /// lifted off the floor (a hop, a fall).
  static RenderInstance FigureShadow(const RenderStyle& style, const Vector3& under, float width,
                                     float height, float lift);

  FrameGather();

  /// Fills `out` for this frame, seen through `viewProjection` on a viewport
  /// `viewportHeight` pixels tall. `out` keeps its kept lists between calls.
  void Gather(Scene& scene, const Camera& camera, const Matrix4x4& viewProjection, const RenderStyle& style,
              Output& out, float viewportHeight = 960.0f);
  int RewrittenLastFrame() const { return rewritten_; }

 private:
  struct KeptItem {
    Renderer* renderer;
    Animator* animator;  ///< on its object or its parent, or nullptr
    uint32_t index;      ///< in its kind's list
    uint8_t kind;
    int32_t occluder = -1;  ///< in occluders_, when it is cut away before figures
  };
  struct Occluder {
    uint32_t item;  ///< in kept_
    Matrix4x4 model;
  };
  /// An occluder's floor area, apart from the rest so that the test of them all stays small.
  struct OccluderArea {
    WallCut::Area area;
    bool cut = false;  ///< drawn as pieces (its kept instance is empty)
  };
  struct Figure {
    Renderer* renderer;
    Animator* animator;
    Ref<InterpolatedPose> pose;  ///< what draws it between physics steps, if anything
    Vector3 lastPosition;
    float phase = 0.0f;    ///< run cycles so far
    float speed = 0.0f;    ///< smoothed ground speed, world units a second
    float heading = 0.0f;  ///< degrees about y, last frame
    float turn = 0.0f;     ///< smoothed turning rate, degrees a second
    float clock = 0.0f;    ///< seconds that keep figures' time waves apart
    const FigureDesc* desc = nullptr;
    FigureChannelTrack tracks[kMaxFigureChannels] = {};
  };
  struct Sprite {
    Renderer* renderer;
    int order;
    Ref<InterpolatedPose> pose;
  };
  struct MovingMesh {
    Renderer* renderer;
    Ref<InterpolatedPose> pose;
  };

  struct Box {
    Vector3 min{1e30f, 1e30f, 1e30f};
    Vector3 max{-1e30f, -1e30f, -1e30f};
  };

  void Rebuild(Scene& scene, const RenderStyle& style, Output& out);
  void Grow(uint8_t kind, size_t index, const RenderInstance& instance);
  void Cull(const Matrix4x4& viewProjection, Output& out) const;
  void WriteKept(const KeptItem& item, double now, const RenderStyle& style, Output& out, bool& stillMoving);
  /// Writes a kept instance and marks it for the upload.
  void StoreKept(const KeptItem& item, const Matrix4x4& model, const Color& colour, Output& out);
  void GatherWallCuts(const Camera& camera, const RenderStyle& style, Output& out);
  const TriggerMotion* MotionOf(const Animator* animator, double now, const RenderStyle& style) const;
  void GatherFigures(double now, float dt, const Matrix4x4& viewProjection, float viewportHeight,
                     const RenderStyle& style, Output& out);
  void GatherSprites(const RenderStyle& style, Output& out);
  void GatherParticles(const std::vector<ParticleSystem*>& systems, const Camera& camera, Output& out);

  uint64_t version_ = ~uint64_t{0};
  std::vector<KeptItem> kept_;
  std::vector<uint32_t> animating_;  ///< kept items playing a motion
  std::vector<Renderer*> changed_;
  std::vector<MovingMesh> movingMeshes_;
  std::vector<Figure> figures_;
  std::vector<Figure> oldFigures_;
  std::vector<FigurePiece> pieces_;  ///< one figure's, while it is gathered
  std::vector<Sprite> sprites_;
  std::vector<Occluder> occluders_;
  std::vector<OccluderArea> occluderAreas_;
  std::vector<CutTarget> cutTargets_;
  std::vector<WallCut::Area> cutReach_;
  std::array<Matrix4x4, WallCut::kMaxPieces> cutPieces_;
  float occluderTop_ = 0.0f;  ///< the highest top of any occluder
  std::vector<Box> chunks_[kMeshKinds];
  int rewritten_ = 0;
};

}  // namespace engine
