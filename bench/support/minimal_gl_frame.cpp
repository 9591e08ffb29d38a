/*
 * Draws boxes and spheres with two instanced calls through one shader program, from buffers filled
 * once. Create compiles and links the shaders, copies the camera matrix, generates two unit meshes
 * and hands them to Build, which uploads them with their instance lists. Draw reads only that
 * stored state, so changing the caller's vectors or matrix afterwards has no effect. The attribute
 * locations in the vertex shader, the six-float vertices written by Push and the pointers set in
 * Build must agree. Create, Draw and the destruction of a built object need the same GL context
 * current.
 */
#include "support/minimal_gl_frame.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace bench {
namespace {

// A mat4 attribute takes four locations, so iModel fills 2 to 5 and iColor starts at 6. Stretching
// a box along its own axes changes only the length of its face normals, which the fragment shader
// normalises away.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vNormal = mat3(iModel) * aNormal;
  vColor = iColor;
  gl_Position = uViewProjection * (iModel * vec4(aPosition, 1.0));
}
)";

// The light direction is about 1.209 long and 0.827 is the inverse of that, so diffuse runs from 0
// to 1 and the brightness factor from 0.45 to 1.07. The instance's alpha is ignored.
constexpr const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float diffuse = max(dot(normalize(vNormal), vec3(0.4, 1.0, -0.55) * 0.827), 0.0);
  fragColor = vec4(vColor.rgb * (0.45 + 0.62 * diffuse), 1.0);
}
)";

// Returns 0 on a compile error, with the shader object already deleted, so the caller has only the
// result to test.
GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

void Push(std::vector<float>& v, float px, float py, float pz, float nx, float ny, float nz) {
  v.insert(v.end(), {px, py, pz, nx, ny, nz});
}

/// A unit box (centred, 1 x 1 x 1), each face wound counter-clockwise from outside.
void UnitBox(std::vector<float>& vertices, std::vector<unsigned short>& indices) {
  struct Face {
    float n[3], u[3], v[3];
  };
  // In each row u x v = n, which makes the corner order below counter-clockwise from outside. For
  // the first face, corner (-1, -1) gives (0.5, -0.5, 0.5).
  const Face faces[6] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const Face& f : faces) {
    // Six floats make a vertex, so the second face starts at 24 / 6 = 4. Corners are not shared
    // between faces because their normals differ.
    const auto base = static_cast<unsigned short>(vertices.size() / 6);
    for (const auto& c : corners) {
      float p[3];
      for (int i = 0; i < 3; ++i) p[i] = 0.5f * (f.n[i] + c[0] * f.u[i] + c[1] * f.v[i]);
      Push(vertices, p[0], p[1], p[2], f.n[0], f.n[1], f.n[2]);
    }
    indices.insert(indices.end(),
                   {base, static_cast<unsigned short>(base + 1), static_cast<unsigned short>(base + 2), base,
                    static_cast<unsigned short>(base + 2), static_cast<unsigned short>(base + 3)});
  }
}

/// A unit sphere (diameter 1), 24 segments around and 12 bands, wound like the box.
void UnitSphere(std::vector<float>& vertices, std::vector<unsigned short>& indices) {
  constexpr int kAround = 24, kBands = 12;
  constexpr float kPi = std::numbers::pi_v<float>;
  // Both loops include their end value: 13 rows of 25 give 325 vertices, well within an unsigned
  // short. The last column repeats the first one's positions to close the seam.
  for (int b = 0; b <= kBands; ++b) {
    const float lat = kPi * (static_cast<float>(b) / kBands - 0.5f);
    for (int s = 0; s <= kAround; ++s) {
      const float lon = 2.0f * kPi * static_cast<float>(s) / kAround;
      const float x = std::cos(lat) * std::cos(lon), y = std::sin(lat), z = std::cos(lat) * std::sin(lon);
      Push(vertices, 0.5f * x, 0.5f * y, 0.5f * z, x, y, z);
    }
  }
  // Indices count from 0 with no base added, so the vertex vector must be empty on entry.
  const auto at = [&](int b, int s) { return static_cast<unsigned short>(b * (kAround + 1) + s); };
  const auto triangle = [&](unsigned short a, unsigned short b, unsigned short c) {
    // Counter-clockwise seen from outside: the face's normal points away from the centre.
    const float* pa = &vertices[a * 6u];
    const float* pb = &vertices[b * 6u];
    const float* pc = &vertices[c * 6u];
    const float e1[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
    const float e2[3] = {pc[0] - pa[0], pc[1] - pa[1], pc[2] - pa[2]};
    const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                        e1[0] * e2[1] - e1[1] * e2[0]};
    // The corner sum is three times the triangle's centre, and only the sign of the product
    // matters. Both calls below pass their corners in inward order, so it is the swap of b and c
    // that turns them outward.
    const float outward =
        n[0] * (pa[0] + pb[0] + pc[0]) + n[1] * (pa[1] + pb[1] + pc[1]) + n[2] * (pa[2] + pb[2] + pc[2]);
    if (outward >= 0.0f)
      indices.insert(indices.end(), {a, b, c});
    else
      indices.insert(indices.end(), {a, c, b});
  };
  for (int b = 0; b < kBands; ++b)
    for (int s = 0; s < kAround; ++s) {
      // At a pole a row collapses to one point, so one triangle of each quad there has no area and
      // is skipped. That leaves 24 * 22 = 528 triangles.
      if (b > 0) triangle(at(b, s), at(b, s + 1), at(b + 1, s + 1));
      if (b + 1 < kBands) triangle(at(b, s), at(b + 1, s + 1), at(b + 1, s));
    }
}

}  // namespace

MinimalGlFrame::~MinimalGlFrame() {
  Free(box_);
  Free(sphere_);
  if (program_ != 0) glDeleteProgram(program_);
}

void MinimalGlFrame::Free(Mesh& mesh) {
  // A mesh that was never built has no vertex array, so destroying an unused object makes no GL
  // calls. The reset below makes a second Free harmless.
  if (mesh.vao == 0) return;
  glDeleteVertexArrays(1, &mesh.vao);
  const GLuint buffers[3] = {mesh.vertices, mesh.indices, mesh.instances};
  glDeleteBuffers(3, buffers);
  mesh = Mesh{};
}

void MinimalGlFrame::Build(Mesh& mesh, const std::vector<float>& vertices,
                           const std::vector<unsigned short>& indices,
                           const std::vector<MinimalInstance>& instances) {
  glGenVertexArrays(1, &mesh.vao);
  glBindVertexArray(mesh.vao);
  glGenBuffers(1, &mesh.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glGenBuffers(1, &mesh.indices);
  // The vertex array records this binding, so it must be made while mesh.vao is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned short)),
               indices.data(), GL_STATIC_DRAW);
  mesh.indexCount = static_cast<GLsizei>(indices.size());
  glGenBuffers(1, &mesh.instances);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MinimalInstance)),
               instances.data(), GL_STATIC_DRAW);
  // The matrix goes in as four vec4 columns at byte offsets 0, 16, 32 and 48. The pointers refer
  // to the buffer bound at the time of the call, so the instance buffer must be bound first.
  // Divisor 1 advances them once per instance, not per vertex.
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(2 + column);
    glVertexAttribPointer(
        2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(MinimalInstance),
        reinterpret_cast<const void*>(offsetof(MinimalInstance, model) + column * 4 * sizeof(float)));
    glVertexAttribDivisor(2 + column, 1);
  }
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MinimalInstance),
                        reinterpret_cast<const void*>(offsetof(MinimalInstance, color)));
  glVertexAttribDivisor(6, 1);
  glBindVertexArray(0);
}

bool MinimalGlFrame::Create(const std::vector<MinimalInstance>& boxes,
                            const std::vector<MinimalInstance>& spheres, const float viewProjection[16]) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertex), fragment = Compile(GL_FRAGMENT_SHADER, kFragment);
  if (vertex == 0 || fragment == 0) return false;
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // Attached shaders are only marked here, and GL frees them together with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (linked == 0) return false;
  viewProjectionAt_ = glGetUniformLocation(program_, "uViewProjection");
  for (int i = 0; i < 16; ++i) viewProjection_[i] = viewProjection[i];
  std::vector<float> vertices;
  std::vector<unsigned short> indices;
  UnitBox(vertices, indices);
  Build(box_, vertices, indices, boxes);
  vertices.clear();
  indices.clear();
  UnitSphere(vertices, indices);
  Build(sphere_, vertices, indices, spheres);
  boxCount_ = static_cast<int>(boxes.size());
  sphereCount_ = static_cast<int>(spheres.size());
  return true;
}

void MinimalGlFrame::Draw(int width, int height, const float background[3]) const {
  // Before Create, or after a shader failed to compile, the frame is not even cleared.
  if (program_ == 0) return;
  glViewport(0, 0, width, height);
  glClearColor(background[0], background[1], background[2], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  // The race's world is left-handed: its faces reach the screen clockwise.
  glFrontFace(GL_CW);
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjectionAt_, 1, GL_FALSE, viewProjection_);
  glBindVertexArray(box_.vao);
  // The null pointer is a byte offset into the index buffer held by the vertex array.
  glDrawElementsInstanced(GL_TRIANGLES, box_.indexCount, GL_UNSIGNED_SHORT, nullptr, boxCount_);
  glBindVertexArray(sphere_.vao);
  glDrawElementsInstanced(GL_TRIANGLES, sphere_.indexCount, GL_UNSIGNED_SHORT, nullptr, sphereCount_);
  glBindVertexArray(0);
  glUseProgram(0);
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace bench
