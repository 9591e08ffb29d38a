#pragma once
// AnalyticsController: reports the start and the end of every level to the
// publisher SDK bridge, labelled "level_<n>" with n the 1-based level number.
//
// Before the first frame it adds its three handlers to the core controller's
// onGameStarted, onGameWon and onGameOver; each reads the core's CurrentLevelIdx
// and the run's Score at the moment of the event. A revive reports nothing.
// The three report calls are public too, for a caller that has the values at hand.

#include <cstdint>
#include <string>

#include "platform/scene/component.h"

namespace tilerush {

class CoreController;

class AnalyticsController final : public engine::Component {
  ENGINE_COMPONENT(AnalyticsController)

 public:
  /// Editor-set: the level controller whose events are reported.
  engine::Ref<CoreController> coreGame;

  AnalyticsController() = default;
  AnalyticsController(const AnalyticsController&) = default;

  /// Listens to the core controller's level events.
  void Start() override;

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

 private:
  /// The run's score of `core`, 0 when it has no score controller.
  static int64_t RunScore(const CoreController& core);
};

}  // namespace tilerush
