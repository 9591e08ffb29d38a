#pragma once
// GlProgram: one linked shader program (vertex + fragment), for the renderers
// inside src/platform/render only.

#include <string>

#include "platform/render/gl/gl_api.h"

namespace engine::gl {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links sources written without a #version line: the current
  /// context's preamble goes first (gl::ShaderPreamble). On failure returns false
  /// with the driver's log in `error`, prefixed by `name`.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  GLuint Id() const { return program_; }

 private:
  GLuint program_ = 0;
};

}  // namespace engine::gl
