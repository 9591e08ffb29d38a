#pragma once
// RaceScene: the game scene of a race, built from the data folder, for headless
// play (the race runner, tests, benchmarks). It holds what the core scene holds,
// wired as the app controller wires it:
//
//   Core (CoreDefProvider)
//     Pools (PoolsManager)        tiles and effects
//     DynamicCont                 the level's sections and characters
//     CamRig (CamController)      follows the player
//       Camera (engine::Camera)   the view, from <data>/camera/camera.json
//     Score (ScoreController)
//     AIManager
//     CoreController              with its references set
//     RaceMoments, CapturePops    the race's beats and small moments (picture only)
//     InputController             touch input -> the core controller's listener
//   systems: engine::Input (1080 x 1920), physics with the character layer matrix
//
// Loading faults are reported by file and JSON pointer; a scene that cannot race
// (no core definitions, no section, no character template) throws ConfigurationError
// naming what is missing.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "content/camera_reader.h"
#include "content/characters_desc.h"
#include "content/game_data.h"
#include "content/report.h"
#include "platform/core/ref.h"
#include "platform/scene/scene.h"

namespace engine {
class Input;
}

namespace tilerush {

class AIManager;
class CamController;
class CoreController;
class InputController;

struct RaceSceneOptions {
  std::filesystem::path dataDir;  ///< empty: content::DefaultDataDir()
  /// Seeds the core controller's generator; negative: from the clock.
  int64_t coreSeed = -1;
  int screenWidth = 1080;
  int screenHeight = 1920;
};

class RaceScene {
 public:
  /// Loads the data and builds the scene. Throws ConfigurationError when it cannot race.
  explicit RaceScene(const RaceSceneOptions& options);
  ~RaceScene();
  RaceScene(const RaceScene&) = delete;
  RaceScene& operator=(const RaceScene&) = delete;

  engine::Scene& Scene() { return *scene_; }
  CoreController& Core() const;
  AIManager& AIs() const;
  InputController& Inputs() const;
  engine::Input& Input() const { return *input_; }
  const content::GameData& Data() const { return data_; }
  /// The race's moments as the effects file describes them (pops, bursts, flips, confetti).
  const content::RaceEffectsDesc& Effects() const { return effects_; }
  const content::Report& LoadReport() const { return report_; }
  /// The camera's look and light, as <data>/camera/camera.json gives them.
  const content::CameraDesc& CameraLook() const { return camera_; }
  /// The name of a section template of the data, "" for none.
  std::string SectionName(const Section& section) const { return data_.NameOf(section); }

 private:
  void BuildCore(const RaceSceneOptions& options, const content::CameraDesc& camera);

  std::unique_ptr<engine::Scene> scene_;
  content::GameData data_;
  content::RaceEffectsDesc effects_;
  content::Report report_;
  content::CameraDesc camera_;
  engine::Input* input_ = nullptr;  ///< a system of the scene: lives as long as it
  engine::Ref<CoreController> core_;
  engine::Ref<AIManager> aiManager_;
  engine::Ref<InputController> inputController_;
};

}  // namespace tilerush
