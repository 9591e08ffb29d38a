#pragma once
// AnimationCurve: a designer's curve of keyframes with tangents.
//
//   Keyframe                     time, value, and the slopes arriving (inTangent) and leaving (outTangent)
//   AnimationCurve(keys)         keys are sorted by time; two keys at the same time keep their order
//   Evaluate(t)                  cubic Hermite between neighbouring keys; clamped outside the keys
//   Linear / EaseInOut / Constant   the presets of a curve editor
//
// Between two keys k0 and k1 the curve is the Hermite cubic with the end slopes
// k0.outTangent and k1.inTangent, as in a curve editor: a tangent is a slope in
// value per unit of time. An infinite tangent on either side makes the segment a
// step (the curve holds k0's value up to k1). Before the first key the curve holds
// the first value, after the last key the last value. An empty curve reads 0.
// Non-finite times or values are refused when the curve is built (see IsValid).

#include <span>
#include <vector>

namespace toolkit {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  constexpr Keyframe() = default;
  constexpr Keyframe(float t, float v, float in = 0.0f, float out = 0.0f)
      : time(t), value(v), inTangent(in), outTangent(out) {}
  constexpr bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// Keys in any order; they are sorted by time (stable).
  explicit AnimationCurve(std::vector<Keyframe> keys);

  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// Starts and ends with a flat slope (smooth step).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  /// The same value from t0 to t1.
  static AnimationCurve Constant(float t0, float t1, float value);

  /// The curve's value at `time` (clamped to the first and last keys).
  float Evaluate(float time) const;

  /// Inserts a key keeping the time order; returns its index.
  int AddKey(const Keyframe& key);
  std::span<const Keyframe> Keys() const { return keys_; }
  int Length() const { return static_cast<int>(keys_.size()); }
  bool Empty() const { return keys_.empty(); }

  /// True when every key's time and value are finite (tangents may be infinite: steps).
  static bool IsValid(std::span<const Keyframe> keys);

  bool operator==(const AnimationCurve&) const = default;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace toolkit
