#pragma once
// DevViews: the game's panels of the developer overlay (platform/devtools), made
// only when the run has the overlay (development builds, --dev):
//
//   Frame   frame time (last frames plotted), frames per second, clocks, time scale,
//           components in the frame and physics lists
//   Pools   each pool's template, free and used clones
//   Race    the core controller's state, level, section and every character's tiles
//   Lang    the language buttons (LocalizationManager::DrawDebug)
//
// The panels go with the component.

#include <array>
#include <vector>

#include "platform/devtools/dev_panels.h"
#include "platform/scene/component.h"

namespace tilerush {

class CoreController;

/// The frame-time history and the registered panels: a clone registers its own.
class DevViewsState : public engine::Component {
 protected:
  DevViewsState() = default;
  /// Copies the base only: a copy starts with the initial state.
  DevViewsState(const DevViewsState& other) : engine::Component(other) {}

  static constexpr size_t kFrames = 120;
  std::array<float, kFrames> frameMs_{};
  size_t nextFrame_ = 0;
  std::vector<engine::devtools::ScopedDevPanel> panels_;
};

class DevViews : public DevViewsState {
  ENGINE_COMPONENT(DevViews)

 public:
  engine::Ref<CoreController> coreGame;

  DevViews() = default;
  /// A clone makes its own panels when it awakes.
  DevViews(const DevViews& other) = default;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void DrawFrame() const;
  void DrawPools() const;
  void DrawRace() const;
};

}  // namespace tilerush
