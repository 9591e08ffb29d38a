#pragma once
// UIDebug: the content of the testers' debug panel (behind UIDebugToggle).
//
//   infos                  "Version : <full debug version>\n A/B Cohort : <cohort>"
//   ui                     the game's interface, hidden and shown by ToggleUI; unset, the
//                          outermost canvas above the panel (give the panel a canvas group
//                          that ignores its parents' so that it stays)
//   app                    the app controller, found in the scene at creation
//   searchResultList       where the list entries go
//   searchResultMenu       the menu showing the list
//   searchResultButtonPrefab  one entry: a button with a label below it
//
// Buttons: ResetData, RestartLevel, QuitLevel, Rich (+100000 coins), Poor (0 coins),
// LevelUp, ToggleUI(on), OpenLevels, OpenAbCohorts. Every operation goes through the
// app controller.
//
// OpenLevels lists "DEFAULT LEVELS" (the next level is drawn as usual) and each
// section of the progression (the next level is that section between the fixed
// first and last ones). OpenAbCohorts lists "NO COHORT", the SDK's A/B tests, a
// separator of 24 "=", then "[OFF]<name>" for each further cohort the feature
// definitions name, each once.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "toolkit/ui/text_wrapper.h"

namespace tilerush {

class AppController;
class UIMenu;

class UIDebug : public engine::Component {
  ENGINE_COMPONENT(UIDebug)

 public:
  static constexpr const char* kDefaultLevels = "DEFAULT LEVELS";
  static constexpr const char* kNoCohort = "NO COHORT";
  static constexpr const char* kSeparator = "========================";
  static constexpr const char* kOff = "[OFF]";

  engine::Ref<toolkit::TextWrapper> infos;
  engine::Ref<engine::CanvasGroup> ui;
  engine::Ref<AppController> app;
  engine::Ref<engine::Transform> searchResultList;
  engine::Ref<UIMenu> searchResultMenu;
  engine::Ref<engine::Button> searchResultButtonPrefab;

  UIDebug() = default;
  UIDebug(const UIDebug& other) = default;

  void ResetData();
  void RestartLevel();
  void QuitLevel();
  void Rich();
  void Poor();
  void LevelUp();
  void ToggleUI(bool value);
  void OpenLevels();
  void OpenAbCohorts();

  void UpdateInfo();
  void ClearSearchResult();
  void AddSearchResult(std::function<void()> action, const std::string& name);

  /// The labels of the list's entries, in order (for tests and tools).
  std::vector<std::string> SearchResultNames() const;

  void Awake() override;
  void Start() override;

 private:
  static constexpr float kEntrySpacing = 8.0f;
  AppController* App() const;
  engine::CanvasGroup* TopInterfaceGroup() const;
  void ShowList();
  void ChangeCohort(const std::optional<std::string>& cohort);
};

}  // namespace tilerush
