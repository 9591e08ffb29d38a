/*
 * Registers drawing callbacks with the developer overlay and keeps a ring of recent frame times
 * for one of them to plot. Awake decides once whether this run gets panels; without the overlay it
 * returns before it makes a panel or asks for Update. Update writes the ring and DrawFrame reads
 * it, sharing nextFrame_ as the position. The other panels keep no data of their own and read the
 * pools, race or language state each time they are drawn.
 */
#include "app/dev_views.h"

#include "characters/character.h"
#include "core/core_controller.h"
#include "platform/devtools/dev_overlay.h"
#include "platform/devtools/dev_ui.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "toolkit/localization/localization_manager.h"
#include "toolkit/pooling/pooled_object.h"
#include "toolkit/pooling/pools_manager.h"

namespace tilerush {

// The panel callbacks capture this, so panels_ must not outlive the component; OnDestroy clears
// it. The language callback captures nothing and looks its manager up on each draw, leaving the
// panel empty while there is none.
void DevViews::Awake() {
  if (!engine::devtools::DevOverlay::Wanted()) return;
  panels_.emplace_back("Frame", [this] { DrawFrame(); });
  panels_.emplace_back("Pools", [this] { DrawPools(); });
  panels_.emplace_back("Race", [this] { DrawRace(); });
  panels_.emplace_back("Lang", [] {
    if (toolkit::LocalizationManager* manager = toolkit::LocalizationManager::Instance())
      manager->DrawDebug();
  });
  inspector_ = std::make_unique<engine::devtools::Inspector>(Scene());
  SetProcess(engine::Process::Update, true);
}

void DevViews::OnDestroy() {
  panels_.clear();
  inspector_.reset();
}

void DevViews::Update() {
  // Unscaled time keeps the plot truthful while the game is paused or slowed.
  frameMs_[nextFrame_] = Time().UnscaledDeltaTime() * 1000.0f;
  // After slot 119 the index wraps to 0, so nextFrame_ also marks the oldest sample, where the
  // plot begins.
  nextFrame_ = (nextFrame_ + 1) % kFrames;
}

namespace ui = engine::devtools::ui;

void DevViews::DrawFrame() const {
  const engine::Time& time = Time();
  const float ms = time.UnscaledDeltaTime() * 1000.0f;
  // A frame of 20 ms reads as 50 fps; a zero delta shows 0 instead of dividing by zero.
  ui::Textf("{:.2f} ms  ({:.0f} fps)", ms, ms > 0.0f ? 1000.0f / ms : 0.0f);
  ui::Plot("##frames", frameMs_, nextFrame_, 0.0f, 50.0f, 60.0f);
  ui::Textf("frame {}  game {:.2f} s  real {:.2f} s  scale {:.2f}", time.FrameCount(), time.GameTime(),
            time.RealTime(), time.TimeScale());
  const engine::Scene& scene = Scene();
  ui::Textf("update {}  fixed {}  late {}", scene.ProcessCount(engine::Process::Update),
            scene.ProcessCount(engine::Process::FixedUpdate),
            scene.ProcessCount(engine::Process::LateUpdate));
}

void DevViews::DrawPools() const {
  const toolkit::PoolsManager* manager = toolkit::PoolsManager::Instance();
  if (!manager) {
    ui::Text("no pools manager");
    return;
  }
  ui::Table table("pools", {"template", "free", "used"});
  if (!table) return;
  for (const auto& pool : manager->Pools()) {
    table.Row();
    const toolkit::PooledObject* prefab = pool.prefab.Get();
    // A pool can stay listed after its template is gone, so the reference is tested before its
    // name is read.
    ui::Text(prefab ? prefab->GetGameObject().Name() : "(gone)");
    table.Cell();
    ui::Textf("{}", pool.freeObjects.size());
    table.Cell();
    ui::Textf("{}", pool.usedObjets.size());
  }
}

void DevViews::DrawRace() const {
  const CoreController* core = coreGame.Get();
  if (!core) {
    ui::Text("no core controller");
    return;
  }
  ui::Textf("state {}  level {}  section {}", core->CurrentStateName(), core->CurrentLevelIdx(),
            core->CurrentSectionIndex());
  for (const auto& ref : core->Characters()) {
    if (const Character* c = ref.Get()) ui::Textf("chara {}: {} tiles", c->idChara(), c->nbrTile());
  }
}

}  // namespace tilerush
