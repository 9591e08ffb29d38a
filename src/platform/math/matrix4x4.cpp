/*
 * Builds, combines and applies 4 x 4 transforms stored column after column, with the translation
 * in m[12] to m[14]. The affine builders keep the bottom row at 0 0 0 1, while Perspective puts -z
 * into w for MultiplyPoint to divide by. The point and vector methods share Multiply and differ in
 * the w they pass in and in their use of the w that comes back. Determinant and Inverse both start
 * from InverseCofactors.
 */
#include "platform/math/matrix4x4.h"

#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::Translate(const Vector3& t) {
  Matrix4x4 r = Identity();
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
  Matrix4x4 r;
  r.m[0] = s.x;
  r.m[5] = s.y;
  r.m[10] = s.z;
  // A new matrix is all zeros, so this corner must be set or every point would come out with w =
  // 0.
  r.m[15] = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
  // Each column is where q sends one axis. q is not normalised here; the all-zero quaternion
  // leaves the axes alone and so gives the identity.
  return FromColumns(q * Vector3::Right(), q * Vector3::Up(), q * Vector3::Forward(), Vector3::Zero());
}

Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
  // Turning the three scaled axes gives T * R * S without two full products. A zero scale
  // component makes a zero column, which Inverse cannot undo.
  return FromColumns(r * Vector3(s.x, 0, 0), r * Vector3(0, s.y, 0), r * Vector3(0, 0, s.z), t);
}

Matrix4x4 Matrix4x4::FromColumns(const Vector3& c0, const Vector3& c1, const Vector3& c2, const Vector3& c3) {
  Matrix4x4 r;
  r.m = {c0.x, c0.y, c0.z, 0.0f, c1.x, c1.y, c1.z, 0.0f, c2.x, c2.y, c2.z, 0.0f, c3.x, c3.y, c3.z, 1.0f};
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
  Matrix4x4 r;
  const float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
  const float depth = nearPlane - farPlane;
  r.At(0, 0) = aspect != 0.0f ? f / aspect : 0.0f;
  r.At(1, 1) = f;
  // With near 1 and far 3 this entry is -2 and the next -3: z = -1 gives (2 - 3) / 1 = -1, and z =
  // -3 gives (6 - 3) / 3 = 1. Equal planes take the fallback, which avoids dividing by zero.
  r.At(2, 2) = depth != 0.0f ? (farPlane + nearPlane) / depth : -1.0f;
  r.At(2, 3) = depth != 0.0f ? 2.0f * farPlane * nearPlane / depth : 0.0f;
  r.At(3, 2) = -1.0f;
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& b) const {
  // The result is separate from both operands, so a = a * b works. Translate(1, 0, 0) * Scale(2,
  // 2, 2) takes x = 3 to 7, not 8.
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += At(row, k) * b.At(k, c);
      r.At(row, c) = sum;
    }
  return r;
}

std::array<float, 4> Matrix4x4::Multiply(float x, float y, float z, float w) const {
  return {m[0] * x + m[4] * y + m[8] * z + m[12] * w, m[1] * x + m[5] * y + m[9] * z + m[13] * w,
          m[2] * x + m[6] * y + m[10] * z + m[14] * w, m[3] * x + m[7] * y + m[11] * z + m[15] * w};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  const auto v = Multiply(p.x, p.y, p.z, 1.0f);
  // A w of 0 has no finite image; the factor 0 turns finite coordinates into the origin.
  const float w = v[3] != 0.0f ? 1.0f / v[3] : 0.0f;
  return {v[0] * w, v[1] * w, v[2] * w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  const auto v = Multiply(p.x, p.y, p.z, 1.0f);
  // Dropping w matches MultiplyPoint only while the bottom row is 0 0 0 1.
  return {v[0], v[1], v[2]};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& d) const {
  // w = 0 cancels the translation column.
  const auto v = Multiply(d.x, d.y, d.z, 0.0f);
  return {v[0], v[1], v[2]};
}

Matrix4x4 Matrix4x4::Transpose() const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) r.At(row, c) = At(c, row);
  return r;
}

namespace {
// Cofactor expansion of the general inverse (the layout of the classic MESA routine).
void InverseCofactors(const std::array<float, 16>& a, std::array<float, 16>& inv) {
  // Each entry is a signed 3 x 3 minor, not yet divided by the determinant. inv must not be the
  // same array as a, which is read to the end.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  // For an affine matrix a[3], a[7] and a[11] are 0, so inv[3], inv[7] and inv[11] vanish and the
  // inverse is affine too.
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
}
}  // namespace

float Matrix4x4::Determinant() const {
  std::array<float, 16> inv{};
  InverseCofactors(m, inv);
  return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}

Matrix4x4 Matrix4x4::Inverse() const {
  Matrix4x4 r;
  InverseCofactors(m, r.m);
  const float det = m[0] * r.m[0] + m[1] * r.m[4] + m[2] * r.m[8] + m[3] * r.m[12];
  // r already holds undivided cofactors, so failure returns a fresh matrix. The finite test also
  // catches overflow and NaN. For Scale(2, 4, 5), r.m[0] is 20 and det 40, giving 0.5.
  if (det == 0.0f || !std::isfinite(det)) return Matrix4x4{};
  const float invDet = 1.0f / det;
  for (float& v : r.m) v *= invDet;
  return r;
}

}  // namespace engine
