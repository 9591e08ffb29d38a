/*
 * Turns a vertex and a fragment source into one linked GL program and owns its handle. Build
 * compiles both stages behind the context's preamble, links them and keeps the result in program_,
 * so a GL context must be current. On failure the error text joins the caller's name, the failing
 * stage or link, and the driver's log.
 */
#include "platform/render/gl/gl_program.h"

#include <vector>

namespace engine::gl {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the closing NUL, so an empty log gives 0 or 1; one zeroed byte
  // still makes a valid empty string.
  std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, log.data());
  else
    glGetShaderInfoLog(object, length, nullptr, log.data());
  return std::string(log.data());
}

GLuint Compile(GLenum kind, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  // GL joins the two strings in order, which puts #version first, where GLSL demands it.
  const char* parts[2] = {ShaderPreamble(), source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(shader, false);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
  std::string why;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, why);
  // Skipped once the vertex stage has failed, so `why` keeps that stage's log.
  const GLuint fs = vs != 0 ? Compile(GL_FRAGMENT_SHADER, fragmentSource, why) : 0;
  if (vs == 0 || fs == 0) {
    if (vs != 0) glDeleteShader(vs);
    error = std::string("shader ") + name + ": " + why;
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // This only flags the shaders: while attached they live on, and they go when the program is
  // deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return true;
  error = std::string("shader ") + name + " does not link: " + InfoLog(program_, true);
  glDeleteProgram(program_);
  program_ = 0;
  return false;
}

}  // namespace engine::gl
