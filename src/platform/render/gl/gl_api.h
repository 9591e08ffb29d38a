#pragma once
// The GL entry points of the renderers, for src/platform/render and the window host
// only. The desktop reaches them through libepoxy, which resolves desktop OpenGL 3.3
// and OpenGL ES 3.0 alike for the current context; the browser build has WebGL 2
// (OpenGL ES 3.0) through Emscripten's own headers and no libepoxy.
//
//   IsOpenGlEs()       whether the current context is OpenGL ES (always in the browser;
//                      on the desktop with --gles)
//   ContextVersion()   the context's version, major * 10 + minor
//   ContextUsable()    whether the renderers can draw with it: OpenGL 3.3 core, or
//                      OpenGL ES 3.0 and later
//   ContextName()      "OpenGL 4.5" or "OpenGL ES 3.0", for messages
//   ShaderPreamble()   the lines every shader source starts with on that context: the
//                      renderers' shaders are written once in the common subset of
//                      GLSL 3.30 and GLSL ES 3.00, without a #version line

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace engine::gl {

inline bool IsOpenGlEs() {
#if defined(__EMSCRIPTEN__)
  return true;
#else
  return !epoxy_is_desktop_gl();
#endif
}

inline int ContextVersion() {
#if defined(__EMSCRIPTEN__)
  return 30;  // WebGL 2
#else
  return epoxy_gl_version();
#endif
}

inline bool ContextUsable() {
  return ContextVersion() >= (IsOpenGlEs() ? 30 : 33);
}

inline std::string ContextName() {
  const int v = ContextVersion();
  return std::string(IsOpenGlEs() ? "OpenGL ES " : "OpenGL ") + std::to_string(v / 10) + "." +
         std::to_string(v % 10);
}

inline const char* ShaderPreamble() {
  // ES: every float and int is full precision, as on the desktop.
  return IsOpenGlEs() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                      : "#version 330 core\n";
}

}  // namespace engine::gl
