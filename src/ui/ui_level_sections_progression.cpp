/*
 * Builds the row from the core controller's prefab list and repaints it from the current section
 * index. Setup must come first, since the other two methods read the controller it stores.
 * InitSections ends with a repaint, so new pips show their state without waiting for an event.
 */
#include "ui/ui_level_sections_progression.h"

#include "app/app_controller.h"
#include "core/core_controller.h"
#include "platform/core/while_alive.h"
#include "platform/scene/scene.h"
#include "platform/ui/rect_transform.h"

namespace tilerush {

void UILevelSectionsProgression::Setup(AppController* app) {
  appController = app;
  CoreController* core = app != nullptr ? app->coreGame.Get() : nullptr;
  if (core == nullptr) return;
  // Each call to Setup adds another pair of listeners, so it is meant to run once per instance.
  core->onSectionCompleted.Add(
      engine::WhileAlive(this, [](UILevelSectionsProgression& p) { p.RefreshSections(true); }));
  core->onSectionChanged.Add(
      engine::WhileAlive(this, [](UILevelSectionsProgression& p) { p.RefreshSections(false); }));
}

void UILevelSectionsProgression::InitSections() {
  AppController* app = appController.Get();
  const CoreController* core = app != nullptr ? app->coreGame.Get() : nullptr;
  // The stored level counts from 0: a value of 4 puts 5 on the start pip and 6 on the last one.
  const int64_t level = app != nullptr ? app->GetPlayerLevel() : 0;
  if (UISection* start = startSection.Get()) {
    start->SetLevel(level + 1);
    start->Refresh(false, true);
  }
  // Cleared ahead of the early returns, so no reference to a pip of the previous level stays in
  // the list.
  sections.clear();
  engine::Transform* cont = sectionsCont.Get();
  if (cont == nullptr) return;
  // Counts down, so removing a child cannot shift the indexes still to be visited.
  for (int i = cont->ChildCount() - 1; i >= 0; --i) Scene().Destroy(cont->GetChild(i)->GetGameObject());
  const UISection* prefab = sectionPrefab.Get();
  const size_t count = core != nullptr ? core->CurrentLevelPrefabs().size() : 0;
  if (prefab == nullptr) return;
  for (size_t i = 0; i < count; ++i) {
    UISection& pip = Scene().Instantiate(*prefab, cont);
    if (pipSpacing != 0.0f)
      if (auto* rect = dynamic_cast<engine::RectTransform*>(&pip.GetTransform())) {
        // Four pips spaced by 40 land at -60, -20, 20 and 60; a single pip lands at 0.
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * pipSpacing;
        rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
      }
    // The template may be an inactive object, so its copy is switched on here.
    pip.GetGameObject().SetActive(true);
    if (i + 1 == count) pip.SetLevel(level + 2);
    sections.emplace_back(&pip);
  }
  RefreshSections(false);
}

void UILevelSectionsProgression::RefreshSections(bool currentComplete) {
  AppController* app = appController.Get();
  const CoreController* core = app != nullptr ? app->coreGame.Get() : nullptr;
  const int32_t c = core != nullptr ? core->CurrentSectionIndex() : 0;
  for (size_t i = 0; i < sections.size(); ++i)
    if (UISection* pip = sections[i].Get()) {
      const int32_t index = static_cast<int32_t>(i);
      // With c = 2, pips 0 and 1 are complete and pip 2 is current; pip 2 is complete too only
      // when `currentComplete` is set.
      pip->Refresh(index == c, index < c || (index == c && currentComplete));
    }
}

}  // namespace tilerush
