#pragma once
// SFXInstance: the short-lived player object a sound record creates each time it
// is played. With `autoDestroyOnEnd` it destroys its object once the sound has
// ended, or as soon as the object is disabled (its parent deactivated or taken
// back by a pool).
//
// `autoDestroyOnEnd` is read when the player is enabled: only then does it join
// the per-frame list, so a kept player costs nothing per frame.
//
// Pitch helpers serve repeated sounds that climb: the n-th repeat of a pickup
// sound can go up a scale with RisingPitchShiftingScale(majorScale, n).

#include <array>
#include <span>

#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"

namespace toolkit {

class SFXInstance : public engine::Component {
  ENGINE_COMPONENT(SFXInstance)

 public:
  bool autoDestroyOnEnd = true;
  /// Found on the same object at creation when not set.
  engine::Ref<engine::AudioSource> audioSource;

  /// Semitone steps of a major scale.
  static constexpr std::array<int, 7> majorScale{2, 2, 1, 2, 2, 2, 1};
  /// Up the scale and down again.
  static constexpr std::array<int, 14> majorScaleMirrored{2, 2, 1, 2, 2, 2, 1, -1, -2, -2, -2, -1, -2, -2};
  /// Six steps up, then 13 semitones down.
  static constexpr std::array<int, 7> majorScaleLoop{2, 2, 1, 2, 2, 2, -13};
  static constexpr std::array<int, 10> test{2, 2, 1, -5, 0, 2, 2, 1, 2, -7};

  SFXInstance() = default;

  /// The source's pitch becomes 1.06 to the power `semitoneCount` (1.06 stands for one semitone).
  void RisingPitchShiftingSemiTone(int semitoneCount);
  /// Climbs `count` steps of `scale` (wrapping round it) and sets the pitch for
  /// that many semitones. No steps (count <= 0 or an empty scale) is pitch 1.
  void RisingPitchShiftingScale(std::span<const int> scale, int count);

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  void DestroySelf();
};

}  // namespace toolkit
