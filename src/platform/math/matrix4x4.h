#pragma once
// Matrix4x4: a 4 x 4 float matrix, column-major (the layout OpenGL takes as is).
//
//   Identity(), Translate(v), Scale(v), Rotate(q), TRS(t, r, s)
//   Perspective(fovY, aspect, near, far)   OpenGL clip space (depth -1 ... 1)
//   a * b                                  b first, then a
//   MultiplyPoint(p)                       with the perspective divide
//   MultiplyPoint3x4(p), MultiplyVector(v) affine point, direction (no translation)
//   Inverse(), Transpose(), Determinant()
//   At(row, column), Data()                element access; Data() points at 16 floats
//
// Every function is pure; an uninvertible matrix inverts to the zero matrix.

#include <array>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace engine {

struct Matrix4x4 {
  /// Column-major: element (row r, column c) is m[c * 4 + r].
  std::array<float, 16> m{};

  static constexpr Matrix4x4 Identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
  }
  static Matrix4x4 Translate(const Vector3& t);
  static Matrix4x4 Scale(const Vector3& s);
  static Matrix4x4 Rotate(const Quaternion& q);
  /// Translation * rotation * scale: scales first, then turns, then moves.
  static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
  /// A perspective projection with a vertical field of view in degrees, for a view
  /// space that looks down its negative z axis (OpenGL's convention).
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  /// Builds a matrix from its four columns.
  static Matrix4x4 FromColumns(const Vector3& c0, const Vector3& c1, const Vector3& c2, const Vector3& c3);

  constexpr float At(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }
  constexpr float& At(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }
  const float* Data() const { return m.data(); }

  Matrix4x4 operator*(const Matrix4x4& b) const;
  bool operator==(const Matrix4x4&) const = default;

  Vector3 MultiplyPoint(const Vector3& p) const;
  Vector3 MultiplyPoint3x4(const Vector3& p) const;
  Vector3 MultiplyVector(const Vector3& v) const;
  /// The product with (x, y, z, w), as four floats.
  std::array<float, 4> Multiply(float x, float y, float z, float w) const;

  Matrix4x4 Transpose() const;
  float Determinant() const;
  Matrix4x4 Inverse() const;
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
};

}  // namespace engine
