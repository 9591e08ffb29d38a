#pragma once
// MinimalGlFrame: the yardstick for the race's frame rate. A hand-written GL 3.3 program
// with no engine in it: one instanced draw of plain lit boxes and one of lit spheres
// (two per figure: body and head), one shader, depth test and back faces culled, in
// whatever order the boxes come. It draws what a race frame shows (the boxes and
// figures copied from the race scene once, seen through the race camera's matrix) on
// the current context, so that both are measured on the same window in the same run.
//
//   Create(boxes, figures, viewProjection)   with a current GL 3.3 context
//   Draw(width, height, background)          clear and draw one frame (no swap)
//
// Afterwards GL is left with no program, no vertex array and depth test, culling and
// blending off, as the game's renderer expects to find it.

#include <epoxy/gl.h>

#include <vector>

namespace bench {

struct MinimalInstance {
  float model[16];  ///< column-major
  float color[4];
};

class MinimalGlFrame {
 public:
  MinimalGlFrame() = default;
  ~MinimalGlFrame();
  MinimalGlFrame(const MinimalGlFrame&) = delete;
  MinimalGlFrame& operator=(const MinimalGlFrame&) = delete;

  /// False (and nothing drawn later) when the shaders do not build.
  bool Create(const std::vector<MinimalInstance>& boxes, const std::vector<MinimalInstance>& spheres,
              const float viewProjection[16]);
  void Draw(int width, int height, const float background[3]) const;
  int Boxes() const { return boxCount_; }
  int Spheres() const { return sphereCount_; }

 private:
  struct Mesh {
    GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
    GLsizei indexCount = 0;
  };
  static void Build(Mesh& mesh, const std::vector<float>& vertices,
                    const std::vector<unsigned short>& indices,
                    const std::vector<MinimalInstance>& instances);
  static void Free(Mesh& mesh);

  GLuint program_ = 0;
  GLint viewProjectionAt_ = -1;
  float viewProjection_[16] = {};
  Mesh box_, sphere_;
  int boxCount_ = 0, sphereCount_ = 0;
};

}  // namespace bench
