/*
 * Evaluates a keyframe curve by finding the segment around a time and blending its two keys with a
 * cubic. Everything rests on keys_ being sorted by time: the constructor sorts, AddKey inserts in
 * place, and the binary search in Evaluate relies on it. Evaluate settles the ends first, so
 * Hermite gets a time inside a segment.
 */
#include "toolkit/animation/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace toolkit {
namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) {
  return a.time < b.time;
}

float Hermite(const Keyframe& k0, const Keyframe& k1, float time) {
  const float dt = k1.time - k0.time;
  // Keys that share a time would divide by zero below.
  if (dt <= 0.0f) return k1.value;
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  const float s = (time - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per unit of time, so dt scales them to the 0..1 segment. Halfway, s = 0.5
  // gives h00 = h01 = 0.5, h10 = 0.125 and h11 = -0.125.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), ByTime);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({Keyframe(t0, v0, slope, slope), Keyframe(t1, v1, slope, slope)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({Keyframe(t0, v0, 0.0f, 0.0f), Keyframe(t1, v1, 0.0f, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // NaN fails both clamps below, and the search would then return end(), which must not be
  // dereferenced.
  if (std::isnan(time)) return keys_.front().value;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // Two keys (most curves): `time` lies between them.
  if (keys_.size() == 2) return Hermite(keys_[0], keys_[1], time);
  // The first key strictly after `time`; the segment starts one before it.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(time, 0.0f), ByTime);
  return Hermite(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
  // A key at an existing time goes after those already there, matching the stable sort.
  const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, ByTime);
  return static_cast<int>(keys_.insert(at, key) - keys_.begin());
}

bool AnimationCurve::IsValid(std::span<const Keyframe> keys) {
  return std::all_of(keys.begin(), keys.end(),
                     [](const Keyframe& k) { return std::isfinite(k.time) && std::isfinite(k.value); });
}

}  // namespace toolkit
