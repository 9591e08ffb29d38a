/*
 * Turns a scene's interface into one indexed OpenGL draw, keeping the GL objects, both atlases and
 * the list builder together in Gl. Init makes all of these and must succeed before Draw does
 * anything. Each Draw has the builder fill the CPU draw list, sends changed atlas pixels and the
 * list's vertices and indices to the GPU through Upload, then draws. Upload relies on Draw having
 * bound the vertex array, and Draw relies on Upload having filled the buffers.
 */
#include "platform/render/ui/ui_render_pass.h"

#include <cstddef>
#include <filesystem>

#include "platform/log/log.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/ui/font_set.h"
#include "platform/render/ui/glyph_atlas.h"
#include "platform/render/ui/glyph_cache.h"
#include "platform/render/ui/sprite_atlas.h"
#include "platform/render/ui/ui_draw_list_builder.h"
#include "platform/render/ui/ui_shaders.h"

namespace engine {
namespace {

// Makes a square texture without mipmaps and leaves it bound; the caller owns the returned name.
// The linear minifying filter is required, because GL's default one expects mipmaps and the
// texture would count as incomplete.
GLuint MakeTexture(GLint internalFormat, GLenum format, int size, const void* pixels) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are tightly packed. At GL's default alignment of 4, a one-byte-per-pixel image whose
  // width is not a multiple of 4 would come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, size, size, 0, format, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

/// Restores a capability as it was when made.
class Capability {
 public:
  // The old state is read before it is changed. Instances need a name: an unnamed temporary would
  // undo the change at the end of its own statement.
  Capability(GLenum cap, bool want) : cap_(cap), was_(glIsEnabled(cap) == GL_TRUE) {
    if (want)
      glEnable(cap);
    else
      glDisable(cap);
  }
  ~Capability() {
    if (was_)
      glEnable(cap_);
    else
      glDisable(cap_);
  }

 private:
  GLenum cap_;
  bool was_;
};

}  // namespace

// Everything that exists only after a successful Init. The builder holds plain pointers to both
// atlases, so it is declared after them and is destroyed first.
struct UiRenderPass::Gl {
  gl::GlProgram program;
  GLuint vao = 0, vbo = 0, ibo = 0, glyphTexture = 0, spriteTexture = 0;
  size_t vboBytes = 0, iboBytes = 0;
  // Not owned: the destructor leaves the fonts alone.
  FontSet* fonts = nullptr;
  std::unique_ptr<GlyphAtlas> glyphs;
  std::unique_ptr<SpriteAtlas> sprites;
  std::unique_ptr<UiDrawListBuilder> builder;

  // Needs the GL context still current. Names still at 0, after an Init that stopped halfway, are
  // ignored by the buffer and texture deletes.
  ~Gl() {
    if (vao != 0) glDeleteVertexArrays(1, &vao);
    const GLuint buffers[2] = {vbo, ibo};
    glDeleteBuffers(2, buffers);
    const GLuint textures[2] = {glyphTexture, spriteTexture};
    glDeleteTextures(2, textures);
  }
};

// Defined here because destroying the unique_ptr needs Gl complete, and the header only declares
// it.
UiRenderPass::UiRenderPass() = default;
UiRenderPass::~UiRenderPass() = default;

bool UiRenderPass::Init(std::string& error) {
  // The old state goes first and the new one is stored only at the end, so after a failed Init,
  // even a repeated one, gl_ is null and Draw submits nothing.
  gl_.reset();
  if (!gl::ContextUsable()) {
    error = "The interface needs OpenGL 3.3 core or OpenGL ES 3.0; this context offers " + gl::ContextName();
    return false;
  }
  auto gl = std::make_unique<Gl>();
  gl->fonts = UiFonts::GameFonts(error);
  if (gl->fonts == nullptr) return false;
  if (!gl->program.Build("The interface shader", ui_shaders::kVertex, ui_shaders::kFragment, error))
    return false;
  // Uniforms are set on the program in use and stay with it, so naming the texture units once is
  // enough. Draw must bind glyphs to unit 0 and sprites to unit 1 to match.
  gl->program.Use();
  glUniform1i(gl->program.Uniform("uGlyphs"), 0);
  glUniform1i(gl->program.Uniform("uSprites"), 1);

  glGenVertexArrays(1, &gl->vao);
  glGenBuffers(1, &gl->vbo);
  glGenBuffers(1, &gl->ibo);
  // The vertex array records the index buffer binding and, for each attribute, the vertex buffer
  // bound when its pointer is set. Both buffers are therefore bound after it and before the
  // attributes.
  glBindVertexArray(gl->vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl->vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->ibo);
  const auto attribute = [](GLuint index, GLint count, GLenum type, GLboolean normalized, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, type, normalized, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, x));
  attribute(1, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, u));
  // Colours travel as four bytes and are normalized, so 255 reaches the shader as 1.0.
  attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, color));
  attribute(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, color2));
  attribute(4, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, a0));
  attribute(5, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, clip));
  attribute(6, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, mode));
  glBindVertexArray(0);

  gl->glyphs = std::make_unique<GlyphAtlas>(*gl->fonts);
  // The main menu's glyphs made at build time, when they were made from this very font.
  std::string why;
  if (auto cache =
          GlyphCache::Read(contentFolder_ / kMenuGlyphsFile, GlyphCache::StampOf(gl->fonts->Face(0)), why))
    gl->glyphs->UseCache(std::make_shared<const GlyphCache>(std::move(*cache)));
  else
    Log::Debug("Glyphs are all drawn from the font: " + why);
  gl->sprites = std::make_unique<SpriteAtlas>(contentFolder_ / SpriteAtlas::kFolder);
  gl->glyphTexture = MakeTexture(GL_R8, GL_RED, gl->glyphs->Size(), gl->glyphs->Pixels());
  gl->spriteTexture = MakeTexture(GL_RGBA8, GL_RGBA, gl->sprites->Size(), gl->sprites->Pixels());
  gl->builder = std::make_unique<UiDrawListBuilder>(gl->fonts, gl->glyphs.get(), gl->sprites.get());
  list_.Reserve(2048);
  gl_ = std::move(gl);
  return true;
}

// Runs after Build, so atlas changes made while building reach the GPU before the draw that
// samples them.
void UiRenderPass::Upload() {
  int first = 0, count = 0;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (gl_->glyphs->DirtyRows(first, count)) {
    glBindTexture(GL_TEXTURE_2D, gl_->glyphTexture);
    const int size = gl_->glyphs->Size();
    // Whole rows are sent: with first = 10 and a size of 512, reading starts 5120 bytes into the
    // pixels.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, size, count, GL_RED, GL_UNSIGNED_BYTE,
                    gl_->glyphs->Pixels() + static_cast<size_t>(first) * size);
    gl_->glyphs->ClearDirty();
  }
  if (gl_->sprites->Dirty()) {
    glBindTexture(GL_TEXTURE_2D, gl_->spriteTexture);
    // The rows below the pictures are as empty as the texture was made.
    const int size = gl_->sprites->Size();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size, gl_->sprites->UsedRows(), GL_RGBA, GL_UNSIGNED_BYTE,
                    gl_->sprites->Pixels());
    gl_->sprites->ClearDirty();
  }
  const size_t vertexBytes = list_.Vertices().size() * sizeof(UiVertex);
  const size_t indexBytes = list_.Indices().size() * sizeof(uint32_t);
  glBindBuffer(GL_ARRAY_BUFFER, gl_->vbo);
  // Doubling leaves room to grow: a list of 10,000 bytes gets 20,000, and storage is replaced only
  // once a list exceeds that. The old contents are lost, which is fine as the whole list is
  // written next.
  if (vertexBytes > gl_->vboBytes) {
    gl_->vboBytes = vertexBytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gl_->vboBytes), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), list_.Vertices().data());
  // This binding is part of the bound vertex array's state, which is why Draw binds its own array
  // before calling Upload.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl_->ibo);
  if (indexBytes > gl_->iboBytes) {
    gl_->iboBytes = indexBytes * 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(gl_->iboBytes), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), list_.Indices().data());
}

void UiRenderPass::Draw(const Scene& scene, const engine::Camera* camera, int viewportX, int viewportY,
                        int viewportW, int viewportH) {
  // Reset before the early returns, so a skipped frame reports no draw calls and an empty list.
  drawCalls_ = 0;
  list_.Clear();
  if (!gl_ || viewportW <= 0 || viewportH <= 0) return;
  gl_->builder->Build(scene, camera, {viewportX, viewportY, viewportW, viewportH}, list_);
  if (list_.Empty()) return;
  glBindVertexArray(gl_->vao);
  Upload();
  // With no depth test, triangles cover one another in index order, so the list's order is the
  // layering.
  const Capability depth(GL_DEPTH_TEST, false);
  const Capability cull(GL_CULL_FACE, false);
  const Capability blend(GL_BLEND, true);
  GLint blendWas[4] = {};
  glGetIntegerv(GL_BLEND_SRC_RGB, &blendWas[0]);
  glGetIntegerv(GL_BLEND_DST_RGB, &blendWas[1]);
  glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendWas[2]);
  glGetIntegerv(GL_BLEND_DST_ALPHA, &blendWas[3]);
  // Alpha has its own source factor so that an opaque target stays opaque: 0.5 over 1.0 gives 0.5
  // + 1.0 * 0.5 = 1.0, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(viewportX, viewportY, viewportW, viewportH);
  gl_->program.Use();
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, gl_->spriteTexture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, gl_->glyphTexture);
  // The null pointer means offset 0 in the bound index buffer.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(list_.Indices().size()), GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
  glBindVertexArray(0);
  glBlendFuncSeparate(static_cast<GLenum>(blendWas[0]), static_cast<GLenum>(blendWas[1]),
                      static_cast<GLenum>(blendWas[2]), static_cast<GLenum>(blendWas[3]));
}

}  // namespace engine
