/*
 * Drives the testers' panel: plain buttons forward to the app controller, and two lists, levels
 * and cohorts, are built from entries that carry their own click action. Both lists take the same
 * path: ShowList empties the container and shows the menu, then AddSearchResult clones the
 * template for one entry at a time. Choosing a level sets or clears the forced level and then
 * quits the run; choosing a cohort hands it to the app controller and rewrites the info text.
 * Awake fills in the controller and the interface group if unset, so it must run before the
 * buttons are used.
 */
#include "ui/ui_debug.h"

#include <optional>
#include <set>

#include "app/app_controller.h"
#include "bridge/meta_tessel.h"
#include "core/core_controller.h"
#include "core/section.h"
#include "platform/core/while_alive.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "toolkit/abtests/ab_features_controller.h"
#include "toolkit/data/version_data.h"
#include "ui/ui_menu.h"

namespace tilerush {

void UIDebug::Awake() {
  if (!app) app = Scene().FindObjectOfType<AppController>(true);
  if (!ui) ui = TopInterfaceGroup();
}

// The walk goes on to the root and overwrites its match, so the last canvas found is the outermost
// one. It starts at the parent, so a canvas on the panel itself does not count. A canvas without a
// group is given one; with no canvas above, the result is null and ToggleUI does nothing.
engine::CanvasGroup* UIDebug::TopInterfaceGroup() const {
  // The interface the panel sits in: the outermost canvas above it. The panel's own
  // group ignores it, so that hiding the interface leaves the panel.
  engine::Canvas* top = nullptr;
  for (engine::Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent()) {
    if (auto* canvas = t->GetGameObject().GetComponent<engine::Canvas>()) top = canvas;
  }
  if (!top) return nullptr;
  auto* group = top->GetGameObject().GetComponent<engine::CanvasGroup>();
  return group ? group : &top->GetGameObject().AddComponent<engine::CanvasGroup>();
}

void UIDebug::Start() {
  UpdateInfo();
}

// Logs a missing controller in one place, so the callers need no more than a null test before they
// act.
AppController* UIDebug::App() const {
  AppController* controller = app.Get();
  if (!controller) engine::Log::Error("The debug panel found no AppController", this);
  return controller;
}

void UIDebug::ResetData() {
  if (AppController* a = App()) a->ResetData();
  // Runs after the reset so that the text is built from the state the reset leaves, and also when
  // no controller was found.
  UpdateInfo();
}

void UIDebug::RestartLevel() {
  if (AppController* a = App()) a->Restart();
}

void UIDebug::QuitLevel() {
  if (AppController* a = App()) a->Quit();
}

void UIDebug::Rich() {
  if (AppController* a = App()) a->DebugRich();
}

void UIDebug::Poor() {
  if (AppController* a = App()) a->DebugPoor();
}

void UIDebug::LevelUp() {
  if (AppController* a = App()) a->DebugNextLevel();
}

void UIDebug::ToggleUI(bool value) {
  // Changes the opacity alone: the interface's objects stay active while hidden.
  if (engine::CanvasGroup* group = ui.Get()) group->alpha = value ? 1.0f : 0.0f;
}

void UIDebug::UpdateInfo() {
  const auto version = toolkit::VersionUtils::GetVersionData();
  Varn::MetaTessel* bridge = Varn::MetaTessel::Instance();
  // A missing bridge or missing version data leaves its value empty, and the text keeps both
  // captions.
  const std::string cohort = bridge ? bridge->GetPlayerCohort() : std::string();
  if (toolkit::TextWrapper* label = infos.Get()) {
    label->SetText("Version : " + (version ? version->GetFullDebugVersion() : std::string()) +
                   "\n A/B Cohort : " + cohort);
  }
}

void UIDebug::ClearSearchResult() {
  engine::Transform* list = searchResultList.Get();
  if (!list) return;
  // Goes backwards so that the indices still to be visited stay valid even if a destroyed child
  // leaves the list at once.
  for (int i = list->ChildCount() - 1; i >= 0; --i) Scene().Destroy(list->GetChild(i)->GetGameObject());
}

void UIDebug::AddSearchResult(std::function<void()> action, const std::string& name) {
  const engine::Button* prefab = searchResultButtonPrefab.Get();
  engine::Transform* list = searchResultList.Get();
  if (!prefab || !list) {
    engine::Log::Error("The debug panel's list has no entry template or container", this);
    return;
  }
  size_t shown = 0;  // entries of an earlier list may still wait for the end of the frame
  // Adds 1 for a living entry and 0 for one awaiting destruction. If a list of five was cleared in
  // this frame, ChildCount() may still say 5 while shown is 0, so the first new entry takes the
  // top place. The count is taken before cloning, so it equals the new entry's index.
  for (int i = 0; i < list->ChildCount(); ++i)
    shown += !list->GetChild(i)->GetGameObject().IsBeingDestroyed();
  engine::Button& entry = Scene().Instantiate(*prefab, list);
  // One entry under the other, as a vertical list lays them out.
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&entry.GetTransform())) {
    // The template's own position is the top slot. With an entry height of 40 and the spacing of
    // 8, the third entry (shown = 2) sits 2 * 48 = 96 units below it.
    const engine::Vector2 at = rect->AnchoredPosition();
    rect->SetAnchoredPosition(
        {at.x, at.y - static_cast<float>(shown) * (rect->SizeDelta().y + kEntrySpacing)});
  }
  entry.GetGameObject().SetActive(true);
  entry.onClick.Add(std::move(action));
  // A wrapper is preferred to a plain text. SearchResultNames searches in the same order, so it
  // reads back the label written here; keep the two in step.
  if (auto* wrapper = entry.GetComponentInChildren<toolkit::TextWrapper>(true))
    wrapper->SetText(name);
  else if (auto* label = entry.GetComponentInChildren<engine::Text>(true))
    label->text = name;
}

std::vector<std::string> UIDebug::SearchResultNames() const {
  std::vector<std::string> names;
  const engine::Transform* list = searchResultList.Get();
  if (!list) return names;
  for (int i = 0; i < list->ChildCount(); ++i) {
    const engine::GameObject& entry = list->GetChild(i)->GetGameObject();
    if (entry.IsBeingDestroyed()) continue;
    if (const auto* wrapper = entry.GetComponentInChildren<toolkit::TextWrapper>(true))
      names.push_back(wrapper->Text());
    else if (const auto* label = entry.GetComponentInChildren<engine::Text>(true))
      names.push_back(label->text);
  }
  return names;
}

void UIDebug::ShowList() {
  ClearSearchResult();
  if (UIMenu* menu = searchResultMenu.Get()) menu->Show();
}

void UIDebug::OpenLevels() {
  ShowList();
  AddSearchResult(engine::WhileAlive(this,
                                     [](UIDebug& d) {
                                       // Looked up at click time, not when the list is built,
                                       // because the entry can stay on screen for long.
                                       AppController* a = d.App();
                                       if (!a) return;
                                       if (CoreController* core = a->coreGame.Get())
                                         core->debugForcedLevel.clear();
                                       a->Quit();
                                     }),
                  kDefaultLevels);
  AppController* a = App();
  CoreController* core = a ? a->coreGame.Get() : nullptr;
  // The default entry is already in the list by now, so it is offered even without a progression.
  if (!core || !core->Definitions().HasProgression()) return;
  for (const engine::Ref<Section>& ref : core->Definitions().GetProgression().sections) {
    const Section* section = ref.Get();
    if (!section) continue;
    AddSearchResult(engine::WhileAlive(this,
                                       [ref](UIDebug& d) {
                                         AppController* controller = d.App();
                                         CoreController* c =
                                             controller ? controller->coreGame.Get() : nullptr;
                                         // The section may have been destroyed since the list was
                                         // built, so the captured ref is tested again.
                                         if (!c || !ref) return;
                                         // Replaces any earlier choice with this one section, and
                                         // does so before Quit() so that the choice is in place
                                         // when the run ends.
                                         c->debugForcedLevel = {ref};
                                         controller->Quit();
                                       }),
                    section->GetGameObject().Name());
  }
}

// An empty optional means no cohort. The text is refreshed after the change so that it reads the
// cohort anew from the bridge.
void UIDebug::ChangeCohort(const std::optional<std::string>& cohort) {
  if (AppController* a = App()) a->SetPlayerCohort(cohort);
  UpdateInfo();
}

void UIDebug::OpenAbCohorts() {
  ShowList();
  // Builds the click action for one cohort. The name is copied into the closure, since the loop
  // variables it comes from are gone by the time of the click.
  auto change = [this](std::optional<std::string> cohort) {
    return engine::WhileAlive(this, [cohort](UIDebug& d) { d.ChangeCohort(cohort); });
  };
  AddSearchResult(change(std::nullopt), kNoCohort);
  // Names already shown. If the bridge offers A and B and the features name B, C and C, the list
  // reads A, B, the separator, then C once with its prefix.
  std::set<std::string> listed;
  if (Varn::MetaTessel* bridge = Varn::MetaTessel::Instance()) {
    for (const std::string& name : bridge->GetAbTests()) {
      AddSearchResult(change(name), name);
      listed.insert(name);
    }
  }
  // The separator is an ordinary entry with an empty action, so tapping it changes nothing.
  AddSearchResult([] {}, kSeparator);
  if (const toolkit::ABFeaturesController* features = toolkit::ABFeaturesController::Instance()) {
    for (const toolkit::ABFeature& feature : features->def.features) {
      for (const toolkit::ABCohortDef& modifier : feature.modifierCohort) {
        // insert() tests and records in one step: its second value is false for a name already
        // listed.
        if (!listed.insert(modifier.cohort).second) continue;
        // The prefix belongs to the label alone; the action receives the bare cohort name.
        AddSearchResult(change(modifier.cohort), std::string(kOff) + modifier.cohort);
      }
    }
  }
}

}  // namespace tilerush
