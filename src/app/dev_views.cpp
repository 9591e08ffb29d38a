/*
 * Registers panels with the developer overlay and draws live figures from the time, scene, pools
 * and core controller. Awake does nothing unless the overlay is wanted; otherwise Update records
 * one frame time per frame and the panel callbacks read that history and the current state.
 */
#include "app/dev_views.h"

#include <imgui.h>

#include "characters/character.h"
#include "core/core_controller.h"
#include "platform/devtools/dev_overlay.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "toolkit/localization/localization_manager.h"
#include "toolkit/pooling/pooled_object.h"
#include "toolkit/pooling/pools_manager.h"

namespace tilerush {

void DevViews::Awake() {
  if (!engine::devtools::DevOverlay::Wanted()) return;
  // The callback captures this, so the panel must not outlive the component; OnDestroy sees to
  // that.
  panels_.emplace_back("Frame", [this] { DrawFrame(); });
  panels_.emplace_back("Pools", [this] { DrawPools(); });
  panels_.emplace_back("Race", [this] { DrawRace(); });
  panels_.emplace_back("Lang", [] {
    if (toolkit::LocalizationManager* manager = toolkit::LocalizationManager::Instance())
      manager->DrawDebug();
  });
  // Enabled only with the overlay, so other runs do not pay for the frame history.
  SetProcess(engine::Process::Update, true);
}

void DevViews::OnDestroy() {
  panels_.clear();
}

void DevViews::Update() {
  // Unscaled time, in milliseconds, so a changed time scale does not distort the plot.
  frameMs_[nextFrame_] = Time().UnscaledDeltaTime() * 1000.0f;
  // Wraps round: after slot 119 comes slot 0. The index then points at the oldest entry, which is
  // overwritten next.
  nextFrame_ = (nextFrame_ + 1) % kFrames;
}

void DevViews::DrawFrame() const {
  const engine::Time& time = Time();
  const float ms = time.UnscaledDeltaTime() * 1000.0f;
  // 20 ms shows as 50 fps; a zero frame time shows 0 instead of dividing by zero.
  ImGui::Text("%.2f ms  (%.0f fps)", ms, ms > 0.0f ? 1000.0f / ms : 0.0f);
  // nextFrame_ is passed as the plot's starting offset, so the line runs from oldest to newest.
  // The scale is fixed at 0 to 50 ms, and slots not yet filled plot as zero.
  ImGui::PlotLines("##frames", frameMs_.data(), static_cast<int>(kFrames), static_cast<int>(nextFrame_),
                   nullptr, 0.0f, 50.0f, ImVec2(0.0f, 60.0f));
  ImGui::Text("frame %lld  game %.2f s  real %.2f s  scale %.2f", static_cast<long long>(time.FrameCount()),
              time.GameTime(), time.RealTime(), time.TimeScale());
  const engine::Scene& scene = Scene();
  ImGui::Text("update %zu  fixed %zu  late %zu", scene.ProcessCount(engine::Process::Update),
              scene.ProcessCount(engine::Process::FixedUpdate),
              scene.ProcessCount(engine::Process::LateUpdate));
}

void DevViews::DrawPools() const {
  const toolkit::PoolsManager* manager = toolkit::PoolsManager::Instance();
  if (!manager) {
    ImGui::TextUnformatted("no pools manager");
    return;
  }
  // ImGui requires EndTable only when BeginTable returned true, hence the early return.
  if (!ImGui::BeginTable("pools", 3, ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg)) return;
  ImGui::TableSetupColumn("template");
  ImGui::TableSetupColumn("free");
  ImGui::TableSetupColumn("used");
  ImGui::TableHeadersRow();
  for (const auto& pool : manager->Pools()) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    const toolkit::PooledObject* prefab = pool.prefab.Get();
    // A pool can still be listed when its template reference is empty, so the name is read only
    // after a check.
    ImGui::TextUnformatted(prefab ? prefab->GetGameObject().Name().c_str() : "(gone)");
    ImGui::TableNextColumn();
    ImGui::Text("%zu", pool.freeObjects.size());
    ImGui::TableNextColumn();
    ImGui::Text("%zu", pool.usedObjets.size());
  }
  ImGui::EndTable();
}

void DevViews::DrawRace() const {
  const CoreController* core = coreGame.Get();
  if (!core) {
    ImGui::TextUnformatted("no core controller");
    return;
  }
  ImGui::Text("state %s  level %lld  section %d", core->CurrentStateName(),
              static_cast<long long>(core->CurrentLevelIdx()), core->CurrentSectionIndex());
  for (const auto& ref : core->Characters()) {
    // Empty references are skipped, so the list may show fewer lines than the core has entries.
    if (const Character* c = ref.Get()) ImGui::Text("chara %d: %d tiles", c->idChara(), c->nbrTile());
  }
}

}  // namespace tilerush
