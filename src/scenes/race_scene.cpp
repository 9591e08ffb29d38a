/*
 * Builds a playable race scene in two stages: the constructor loads and checks the data, then
 * BuildCore creates the object tree and connects its components. Loading gathers its faults in one
 * report, which is logged before an exception refers to it. Data that cannot race is rejected
 * before BuildCore runs, so the wiring can use the core definitions unchecked. The components are
 * held inactive until their references are set, and the accessors serve the references BuildCore
 * stores at its end.
 */
#include "scenes/race_scene.h"

#include <string>

#include "ai/ai_manager.h"
#include "base/configuration_error.h"
#include "base/core_behaviour.h"
#include "characters/character_layers.h"
#include "characters/input_controller.h"
#include "content/camera_reader.h"
#include "content/characters_builder.h"
#include "content/validator.h"
#include "core/cam_controller.h"
#include "core/capture_pops.h"
#include "core/core_controller.h"
#include "core/race_moments.h"
#include "core/score_controller.h"
#include "core/score_rules.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/interpolated_pose.h"
#include "platform/scene/transform.h"
#include "toolkit/pooling/pools_manager.h"
#include "toolkit/vibration/vibration_manager.h"

namespace tilerush {

namespace {

/// The faults themselves are in the log already.
std::string Faults(const content::Report& report) {
  // The text promises a log entry, so report_.Log() has to run before each throw that uses it.
  // With three faults it gives " (3 faults, logged above)".
  return " (" + std::to_string(report.FaultCount()) + " faults, logged above)";
}

}  // namespace

RaceScene::RaceScene(const RaceSceneOptions& options) : scene_(std::make_unique<engine::Scene>()) {
  engine::Scene& scene = *scene_;
  input_ = &scene.AddSystem<engine::Input>(options.screenWidth, options.screenHeight);
  SetupCharacterLayers(scene);
  const std::filesystem::path dataDir = options.dataDir.empty() ? content::DefaultDataDir() : options.dataDir;
  // A file left out (a section with a NaN in it) changes the game: every fault and
  // warning is said at start-up, in the validator's words, on stderr and in the log.
  content::LoadGameData(scene, dataDir, report_, data_);
  // This check must precede LoadCharacters, which is handed *data_.coreDef. It logs the report
  // itself because the throw leaves before the common Log call below.
  if (!data_.coreDef || !data_.coreDef->HasProgression()) {
    report_.Log();
    throw ConfigurationError("cannot race with the data in " + dataDir.generic_string() + Faults(report_));
  }
  content::LoadCharacters(scene, dataDir, data_.arena, *data_.coreDef, report_, nullptr, &effects_);
  content::CheckProgression(data_.coreDef->GetProgression(), report_);
  // Read before the report is logged, so that its faults are said with the others'.
  camera_ = content::ReadCameraFile(dataDir, report_);
  report_.Log();
  const CoreDef& def = *data_.coreDef;
  // HasProgression() alone is not enough: a progression may be present and still have an empty
  // section or level list.
  if (def.GetProgression().sections.empty() || def.GetProgression().levels.empty())
    throw ConfigurationError("cannot race: the progression in " + dataDir.generic_string() +
                             " has no section or no level" + Faults(report_));
  if (!def.playerDef.prefabPlayer || !def.ai.prefabAI)
    throw ConfigurationError("cannot race: no character template was built" + Faults(report_));
  // The clock is set only after BuildCore has returned, so a constructor that throws earlier
  // leaves no callback holding a reference to a destroyed scene.
  BuildCore(options, camera_);
  // Vibrations are throttled against the game clock of this scene.
  toolkit::VibrationManager::SetClock([&scene] { return scene.Time().GameTime(); });
}

CoreController& RaceScene::Core() const {
  return *core_;
}
AIManager& RaceScene::AIs() const {
  return *aiManager_;
}
InputController& RaceScene::Inputs() const {
  return *inputController_;
}

// The clock callback captures the scene by reference. It is cleared here because the destructor's
// body runs before scene_ is destroyed.
RaceScene::~RaceScene() {
  toolkit::VibrationManager::SetClock({});
}

void RaceScene::BuildCore(const RaceSceneOptions& options, const content::CameraDesc& camera) {
  engine::Scene& scene = *scene_;
  engine::GameObject& root = scene.CreateGameObject("Core");
  root.AddComponent<CoreDefProvider>(data_.coreDef);
  // Everything below is wired before anything awakes, as a scene file would be.
  root.SetActive(false);
  engine::Transform& parent = root.GetTransform();
  engine::GameObject& poolsObject = scene.CreateGameObject("Pools", &parent);
  auto& pools = poolsObject.AddComponent<toolkit::PoolsManager>();
  pools.poolsContainer = &poolsObject.GetTransform();
  engine::GameObject& dynamicCont = scene.CreateGameObject("DynamicCont", &parent);
  auto& cam = scene.CreateGameObject("CamRig", &parent).AddComponent<CamController>();
  // The rig follows the player in physics steps: drawn between them as the player is.
  cam.GetGameObject().AddComponent<engine::InterpolatedPose>();
  engine::Camera& view = content::BuildCamera(scene, cam.GetTransform(), camera);
  cam.cam = &view.GetGameObject();
  // The design field of view is read from the camera just built, so the rig starts from the value
  // actually in use.
  cam.designFieldOfView = view.fieldOfView;
  cam.doorPull = camera.doorPull;
  cam.maxDoorPull = camera.maxDoorPull;
  auto& score = scene.CreateGameObject("Score", &parent).AddComponent<ScoreController>();
  auto& ais = scene.CreateGameObject("AIManager", &parent).AddComponent<AIManager>();
  auto& core = scene.CreateGameObject("CoreController", &parent).AddComponent<CoreController>();
  core.def = data_.coreDef;
  core.cam = &cam;
  core.scoreController = &score;
  core.aIManager = &ais;
  core.dynamicCont = &dynamicCont.GetTransform();
  core.randomSeed = options.coreSeed;
  // ScoreRules shares the Score object but is added only now, because it needs the core
  // controller's address as well.
  auto& rules = score.GetGameObject().AddComponent<ScoreRules>();
  rules.core = &core;
  rules.score = &score;
  auto& moments = scene.CreateGameObject("RaceMoments", &parent).AddComponent<RaceMoments>();
  moments.core = &core;
  moments.cam = &cam;
  moments.confetti = content::BurstSettings(effects_.confetti);
  auto& pops = scene.CreateGameObject("CapturePops", &parent).AddComponent<CapturePops>();
  pops.core = &core;
  pops.pop = content::BurstSettings(effects_.capturePop);
  pops.popCount = effects_.capturePool;
  pops.popHeight = effects_.captureHeight;
  pops.burst = content::BurstSettings(effects_.doorBurst);
  pops.burstCount = effects_.doorPool;
  pops.burstHeight = effects_.doorHeight;
  pops.bridgeHopStep = effects_.bridgeHopStep;
  auto& inputs = scene.CreateGameObject("InputController", &parent).AddComponent<InputController>();
  inputs.core = engine::Ref<engine::Component>(&core);
  // Activation comes after the last assignment: a reference set below this line would still be
  // unset when the components awake.
  root.SetActive(true);
  // Core(), AIs() and Inputs() dereference these without a check, so they are usable only from
  // here on.
  core_ = &core;
  aiManager_ = &ais;
  inputController_ = &inputs;
}

}  // namespace tilerush
