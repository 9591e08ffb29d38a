#pragma once
// Mathf: scalar helpers for game maths (angles in degrees unless named otherwise).
//
//   PI, Deg2Rad, Rad2Deg, Epsilon
//   Min, Max (as std::min and std::max: this header, which nearly every file sees,
//   keeps to <cmath>)
//   Clamp, Clamp01, Lerp (clamped), LerpUnclamped, InverseLerp, MoveTowards
//   Approximately (relative tolerance), Sign (0 counts as positive), DeltaAngle

#include <cmath>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;
/// The smaller; `a` when neither is (std::min's rule).
inline float Min(float a, float b) {
  return b < a ? b : a;
}
/// The larger; `a` when neither is (std::max's rule).
inline float Max(float a, float b) {
  return a < b ? b : a;
}
inline float Clamp(float v, float lo, float hi) {
  return Min(Max(v, lo), hi);
}
inline float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), 1e-6f);
}
inline float Sign(float v) {
  return v >= 0.0f ? 1.0f : -1.0f;
}
/// Angle difference in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}
}  // namespace Mathf

}  // namespace engine
