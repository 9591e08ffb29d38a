#pragma once
// AnalyticsController: reports the start and the end of every level to the
// publisher SDK bridge, labelled "level_<n>" with n the 1-based level number.
//
// The app controller ties the three handlers to the core controller's
// onGameStarted, onGameWon and onGameOver, passing the core's CurrentLevelIdx
// and the run's Score. A revive reports nothing.

#include <cstdint>
#include <string>

#include "platform/scene/component.h"

namespace tilerush {

class AnalyticsController final : public engine::Component {
  ENGINE_COMPONENT(AnalyticsController)

 public:
  AnalyticsController() = default;
  AnalyticsController(const AnalyticsController&) = default;

  /// The level index plus one: level index 0 is reported as level 1.
  static int64_t GetLevelTrackingIndex(int64_t levelIdx);
  /// "level_" followed by GetLevelTrackingIndex(levelIdx).
  static std::string LevelLabel(int64_t levelIdx);
  /// The run's score as the SDK takes it: narrowed to 32 bits, then a float.
  static float TrackedScore(int64_t score);

  /// The level at `levelIdx` started.
  void OnGameStarted(int64_t levelIdx) const;
  /// The level at `levelIdx` was won with `score`.
  void OnGameWon(int64_t levelIdx, int64_t score) const;
  /// The level at `levelIdx` was lost with `score`.
  void OnGameOver(int64_t levelIdx, int64_t score) const;
};

}  // namespace tilerush
