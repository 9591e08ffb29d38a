#pragma once
// An OpenGL 3.3 core context for drawing tests (OpenGL ES 3.0 when the run asks for
// it, see support/gl_dialect.h), with no display: SDL's offscreen driver on Mesa's
// software renderer (support/test_environment.cpp). Draws go to a framebuffer of the
// size asked, read back as RGBA rows from the bottom up.

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/gl_dialect.h"

namespace engine::gltest {

class GlContext {
 public:
  GlContext(int width, int height) : width_(width), height_(height) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error_ = std::string("SDL video: ") + SDL_GetError();
      return;
    }
    const bool es = testing_gl::WantsGles();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow("gl test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
      error_ = std::string("SDL window: ") + SDL_GetError();
      return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
      error_ = std::string("GL context: ") + SDL_GetError();
      return;
    }
    if (epoxy_is_desktop_gl() == es) {
      error_ = es ? "asked for OpenGL ES, got desktop OpenGL" : "asked for desktop OpenGL, got OpenGL ES";
      return;
    }
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      error_ = "framebuffer incomplete";
  }
  ~GlContext() {
    if (context_ != nullptr) {
      glDeleteFramebuffers(1, &fbo_);
      glDeleteRenderbuffers(1, &colour_);
      SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  void Clear(float r, float g, float b) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // A new context's viewport has the window's size, 64 by 64, so without this line drawing would
    // cover only that corner of a larger framebuffer.
    glViewport(0, 0, width_, height_);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  /// RGBA, rows from the bottom.
  std::vector<uint8_t> Read() {
    std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }
  /// Writes the framebuffer to $TILERUSH_TEST_PICTURES/<name>.png when that is set:
  /// a way to look at what a test drew.
  void Keep(const std::string& name) {
    const char* folder = std::getenv("TILERUSH_TEST_PICTURES");
    if (folder == nullptr) return;
    const std::vector<uint8_t> pixels = Read();
    std::vector<uint8_t> flipped(pixels.size());
    const size_t row = static_cast<size_t>(width_) * 4;
    // GL returns the bottom row first and a PNG starts at the top. With a height of 3, output row
    // 0 takes row 2.
    for (int y = 0; y < height_; ++y) std::copy_n(&pixels[(height_ - 1 - y) * row], row, &flipped[y * row]);
    stbi_write_png((std::string(folder) + "/" + name + ".png").c_str(), width_, height_, 4, flipped.data(),
                   static_cast<int>(row));
  }

 private:
  int width_, height_;
  std::string error_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GLuint fbo_ = 0, colour_ = 0;
};

}  // namespace engine::gltest
