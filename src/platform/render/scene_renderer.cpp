/*
 * Draws one frame of a scene in three stages: FrameGather turns the scene and camera into lists of
 * instances, Upload sends those lists to the GPU, and DrawWorld issues the draws. All working
 * state sits in Impl and carries over between frames, which is what lets kept meshes be rewritten
 * in part. Init has to succeed once before Render draws; until then Render zeroes the frame's
 * stats and returns. Opaque things go first and blended flat ones last, and the GL state changed
 * on the way is put back at the end.
 */
#include "platform/render/scene_renderer.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/frame_gather.h"
#include "platform/render/gl/baked_batch.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/instanced_mesh.h"
#include "platform/render/gl/shaders.h"
#include "platform/render/interpolated_pose.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace engine {

// The GPU meshes mirror the arrays of FrameGather::Output: the same kind, or the same figure part
// and level of detail, indexes both sides, so a new kind or part needs its place in each.
struct SceneRenderer::Impl {
  /// A program's uniforms, looked up once.
  struct Uniforms {
    // A location of -1 means the program has no such uniform. GL ignores writes to -1, and
    // SetLight also tests for it to skip whole groups.
    GLint viewProjection = -1, lightDirection = -1, lightColor = -1, ambient = -1, groundAmbient = -1,
          cameraPosition = -1, fog = -1, fogColor = -1;
    void Find(const gl::GlProgram& program) {
      viewProjection = program.Uniform("uViewProjection");
      lightDirection = program.Uniform("uLightDirection");
      lightColor = program.Uniform("uLightColor");
      ambient = program.Uniform("uAmbient");
      groundAmbient = program.Uniform("uGroundAmbient");
      cameraPosition = program.Uniform("uCameraPosition");
      fog = program.Uniform("uFog");
      fogColor = program.Uniform("uFogColor");
    }
  };

  // The baked program draws the kept meshes, lit draws the moving ones and the figures, flat draws
  // the flats. Uniform locations belong to one program, so each has its own set.
  gl::GlProgram lit, baked, flat;
  Uniforms litUniforms, bakedUniforms, flatUniforms;
  gl::BakedBatch kept[FrameGather::kMeshKinds];
  gl::InstancedMesh moving[FrameGather::kMeshKinds];
  gl::InstancedMesh figure[FrameGather::kFigureParts][FrameGather::kFigureLods];
  gl::InstancedMesh flats;
  FrameGather gather;
  FrameGather::Output frame;
  RenderStyle style;
  RenderStats stats;
  bool ready = false;

  /// Everything the frame sends to the GPU, before anything of it is drawn.
  void Upload();
  /// One draw, counted in the stats.
  template <class Mesh>
  void Submit(const Mesh& mesh, size_t first, size_t count);
  void SetLight(const Uniforms& u, const Matrix4x4& viewProjection, const Vector3& eye) const;
  void DrawWorld(const Matrix4x4& viewProjection, const Vector3& eye);
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;

// Stops at the first failure with ready still false, so a renderer that failed here never reaches
// the draw code.
bool SceneRenderer::Init(std::string& error) {
  Impl& s = *impl_;
  if (!s.lit.Build("lit", gl::kLitVertex, gl::kLitFragment, error)) return false;
  if (!s.baked.Build("baked", gl::kBakedVertex, gl::kBakedFragment, error)) return false;
  if (!s.flat.Build("flat", gl::kFlatVertex, gl::kFlatFragment, error)) return false;
  s.litUniforms.Find(s.lit);
  s.bakedUniforms.Find(s.baked);
  s.flatUniforms.Find(s.flat);
  for (int k = 0; k < FrameGather::kMeshKinds; ++k) {
    // The index doubles as the PrimitiveMesh value, so slot 0 is the box and slot 4 the quad;
    // reordering the enum reorders these slots.
    const PrimitiveGeometry geometry = MakePrimitive(static_cast<PrimitiveMesh>(k));
    s.kept[k].Create(geometry);
    s.moving[k].Create(geometry);
  }
  for (int lod = 0; lod < FrameGather::kFigureLods; ++lod) {
    const int segments = FrameGather::kLodSegments[lod];
    s.figure[FrameGather::kSpherePart][lod].Create(MakeSphere(segments));
    s.figure[FrameGather::kHemispherePart][lod].Create(MakeHemisphere(segments));
    s.figure[FrameGather::kTubePart][lod].Create(MakeTube(segments));
  }
  s.flats.Create(MakePrimitive(PrimitiveMesh::Quad));
  // GL holds an error flag until it is read, so one check here stands for the whole run of Create
  // calls above.
  const GLenum status = glGetError();
  if (status != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(status) + " while creating the renderer's buffers";
    return false;
  }
  s.ready = true;
  return true;
}

void SceneRenderer::SetStyle(const RenderStyle& style) {
  impl_->style = style;
}
const RenderStyle& SceneRenderer::Style() const {
  return impl_->style;
}
const RenderStats& SceneRenderer::Stats() const {
  return impl_->stats;
}

void SceneRenderer::Impl::Upload() {
  for (int k = 0; k < FrameGather::kMeshKinds; ++k) {
    const auto& list = frame.kept[k];
    // After a reset, an instance's old place in the list means nothing, so the batch is resized
    // and every entry baked again. Otherwise only the listed indexes are baked, and an index past
    // the list's end is skipped.
    if (frame.keptReset) {
      kept[k].Reset(list.size());
      for (size_t i = 0; i < list.size(); ++i) kept[k].Bake(i, list[i]);
    } else {
      for (const uint32_t i : frame.keptWritten[k])
        if (i < list.size()) kept[k].Bake(i, list[i]);
    }
    kept[k].Upload();
  }
  // Moving meshes, figure parts and flats have no memory between frames: each list is written
  // whole, from place 0.
  for (int k = 0; k < FrameGather::kMeshKinds; ++k) moving[k].Write(0, frame.moving[k]);
  for (int p = 0; p < FrameGather::kFigureParts; ++p)
    for (int lod = 0; lod < FrameGather::kFigureLods; ++lod) figure[p][lod].Write(0, frame.figure[p][lod]);
  flats.Write(0, frame.flat);
}

// A template because BakedBatch and InstancedMesh only share the calls used here. An empty range
// returns before it counts as a draw call. A mesh of 12 triangles submitted with count 50 adds 1
// draw call, 50 instances and 600 triangles.
template <class Mesh>
void SceneRenderer::Impl::Submit(const Mesh& mesh, size_t first, size_t count) {
  if (count == 0) return;
  mesh.Draw(first, count);
  ++stats.drawCalls;
  stats.instances += static_cast<int>(count);
  stats.triangles += mesh.Triangles() * static_cast<int>(count);
  stats.vertices += mesh.Vertices() * static_cast<int>(count);
}

// Uniform writes go to the program in use, so the caller must call Use on the program that u was
// looked up from first.
void SceneRenderer::Impl::SetLight(const Uniforms& u, const Matrix4x4& viewProjection,
                                   const Vector3& eye) const {
  const Lighting& l = style.light;
  const Vector3 light = l.direction.Normalized();
  glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, viewProjection.Data());
  // The light direction stands for the whole group: a program without it is sent none of the four
  // light values.
  if (u.lightDirection >= 0) {
    glUniform3f(u.lightDirection, light.x, light.y, light.z);
    glUniform3f(u.lightColor, l.color.r, l.color.g, l.color.b);
    glUniform3f(u.ambient, l.ambient.r, l.ambient.g, l.ambient.b);
    glUniform3f(u.groundAmbient, l.groundAmbient.r, l.groundAmbient.g, l.groundAmbient.b);
  }
  if (u.cameraPosition >= 0) glUniform3f(u.cameraPosition, eye.x, eye.y, eye.z);
  // The reciprocal is sent so that (depth - start) * y gives the share of the way through the fog:
  // with 30 and 80, y is 0.02 and depth 55 gives 0.5. The lower bound keeps the division finite
  // when the end is not beyond the start.
  const float length = std::max(l.fogEnd - l.fogStart, 1e-3f);
  glUniform2f(u.fog, l.fogStart, 1.0f / length);
  // The fourth component carries the fog amount, not the colour's own alpha.
  glUniform4f(u.fogColor, l.fogColor.r, l.fogColor.g, l.fogColor.b, std::clamp(l.fogAmount, 0.0f, 1.0f));
}

void SceneRenderer::Impl::DrawWorld(const Matrix4x4& viewProjection, const Vector3& eye) {
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  // The world is left-handed (x right, y up, z forward) and the view flips z for GL:
  // faces wound counter-clockwise from outside reach the screen clockwise.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  baked.Use();
  SetLight(bakedUniforms, viewProjection, eye);
  for (int k = 0; k < FrameGather::kMeshKinds; ++k) {
    // This counts the whole kept list, whatever the ranges cover, while Submit counts only the
    // instances the ranges draw.
    stats.keptInstances += static_cast<int>(frame.kept[k].size());
    for (const FrameGather::Range& range : frame.keptRanges[k]) Submit(kept[k], range.first, range.count);
  }
  lit.Use();
  SetLight(litUniforms, viewProjection, eye);
  for (int k = 0; k < FrameGather::kMeshKinds; ++k) Submit(moving[k], 0, frame.moving[k].size());
  for (int p = 0; p < FrameGather::kFigureParts; ++p)
    for (int lod = 0; lod < FrameGather::kFigureLods; ++lod)
      Submit(figure[p][lod], 0, frame.figure[p][lod].size());
  if (!frame.flat.empty()) {
    flat.Use();
    SetLight(flatUniforms, viewProjection, eye);
    // Without culling, a flat quad shows from both sides.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test stays on, so the opaque world still hides flats behind it. With depth writes
    // off, flats do not cut each other out, and their order in the list decides what lies on top.
    glDepthMask(GL_FALSE);
    Submit(flats, 0, frame.flat.size());
  }
  // The mask must be open again before the next frame, because glClear leaves the depth buffer
  // untouched while depth writes are off.
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
}

void SceneRenderer::Render(Scene& scene, int viewportX, int viewportY, int viewportWidth, int viewportHeight,
                           int drawableWidth, int drawableHeight) {
  Impl& s = *impl_;
  // The rebuild count runs over the renderer's life, so it is carried across the reset of the
  // per-frame stats.
  const int rebuilds = s.stats.rebuilds;
  s.stats = {};
  s.stats.rebuilds = rebuilds;
  if (!s.ready) return;
  // At least one pixel each way, so the aspect ratio never divides by zero.
  const int w = std::max(viewportWidth, 1), h = std::max(viewportHeight, 1);
  Camera* camera = Camera::Main(scene);
  Matrix4x4 viewProjection;
  if (camera != nullptr) {
    viewProjection = camera->ProjectionMatrix(static_cast<float>(w) / static_cast<float>(h)) *
                     camera->RenderWorldToCameraMatrix();
    s.gather.Gather(scene, *camera, viewProjection, s.style, s.frame, static_cast<float>(h));
    if (s.frame.keptReset) ++s.stats.rebuilds;
    s.stats.rewrittenInstances = s.gather.RewrittenLastFrame();
    s.Upload();
  }
  // The bars outside the viewport are black; the viewport takes the camera's background.
  // Without bars one clear does: a software rasteriser clears a whole target for
  // almost nothing, a scissored part of it by drawing.
  const Color background = camera != nullptr ? camera->backgroundColor : Color(0.1f, 0.1f, 0.12f, 1.0f);
  // glClear obeys the scissor box, so one left on by other drawing would confine the clear.
  glDisable(GL_SCISSOR_TEST);
  // A 1440 x 1080 viewport at x 240 in a 1920 x 1080 drawable has bars; one at 0, 0 that fills the
  // drawable has none.
  const bool bars = viewportX != 0 || viewportY != 0 || w != drawableWidth || h != drawableHeight;
  if (bars) {
    glViewport(0, 0, std::max(drawableWidth, 1), std::max(drawableHeight, 1));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // glClear ignores the viewport, so only the scissor keeps the background colour out of the
    // bars.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewportX, viewportY, w, h);
  }
  glViewport(viewportX, viewportY, w, h);
  glClearColor(background.r, background.g, background.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // With no main camera the frame ends as a plain cleared viewport.
  if (camera != nullptr)
    s.DrawWorld(viewProjection, InterpolatedPose::RenderPositionOf(camera->GetTransform()));
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
