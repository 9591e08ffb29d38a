#pragma once
// DevViews: the game's panels of the developer overlay (platform/devtools), made
// only when the run has the overlay (development builds, --dev):
//
//   Frame   frame time (last frames plotted), frames per second, clocks, time scale,
//           components in the frame and physics lists
//   Pools   each pool's template, free and used clones
//   Race    the core controller's state, level, section and every character's tiles
//   Lang    the language buttons (LocalizationManager::DrawDebug)
//   Inspector  any object's components and their described fields (devtools/inspector.h)
//
// The panels go with the component.

#include <array>
#include <memory>
#include <vector>

#include "platform/devtools/dev_panels.h"
#include "platform/devtools/inspector.h"
#include "platform/scene/component.h"

namespace tilerush {

class CoreController;

class DevViews : public engine::Component {
  ENGINE_COMPONENT(DevViews)

 public:
  engine::Ref<CoreController> coreGame;

  DevViews() = default;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void DrawFrame() const;
  void DrawPools() const;
  void DrawRace() const;

 public:
  static constexpr auto Fields() {
    return engine::FieldsOf<DevViews>(
        engine::Reference<&DevViews::coreGame>("coreGame"), engine::RunTime<&DevViews::frameMs_>("frameMs"),
        engine::RunTime<&DevViews::nextFrame_>("nextFrame"), engine::RunTime<&DevViews::panels_>("panels"),
        engine::RunTime<&DevViews::inspector_>("inspector"));
  }

 protected:
  static constexpr size_t kFrames = 120;
  std::array<float, kFrames> frameMs_{};
  size_t nextFrame_ = 0;
  std::vector<engine::devtools::ScopedDevPanel> panels_;
  std::unique_ptr<engine::devtools::Inspector> inspector_;
};

}  // namespace tilerush
