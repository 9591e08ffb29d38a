#pragma once
// Which GL the drawing tests run on: OpenGL 3.3 core, or OpenGL ES 3.0 (the phones'
// and the browser's) when TILERUSH_TEST_GL=gles. CTest runs every drawing suite both
// ways (tests/CMakeLists.txt), so both of the renderers' paths are checked here.

#include <cstdlib>
#include <string_view>

namespace testing_gl {

inline bool WantsGles() {
  const char* value = std::getenv("TILERUSH_TEST_GL");
  return value != nullptr && std::string_view(value) == "gles";
}

}  // namespace testing_gl
