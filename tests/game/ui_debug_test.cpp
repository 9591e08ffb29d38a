// The debug panel's content in the whole game scene: its lists and its buttons,
// all through the app controller.

#include "ui/ui_debug.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/app_controller.h"
#include "bridge/meta_tessel.h"
#include "content/game_data.h"
#include "content/layout_loader.h"
#include "core/core_controller.h"
#include "core/section.h"
#include "platform/device/environment.h"
#include "platform/scene/game_object.h"
#include "platform/ui/text.h"
#include "saved_data_test_support.h"
#include "scenes/app_scene.h"
#include "toolkit/abtests/ab_features_controller.h"
#include "toolkit/ui/ui_debug_toggle.h"

namespace tilerush {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr double kFrame = 1.0 / 60.0;

// Builds the whole game scene, then adds a small debug panel by hand: a list, an information text
// and a template for the list entries. Button actions are called on UIDebug directly, list entries
// are tapped by their label, and results are read from the app, the core or the bridge.
class UIDebugTest : public testing::DataFolderTest {
 protected:
  UIDebugTest() {
    AppSceneOptions options;
    // A fixed seed makes the core's random choices repeat from run to run.
    options.race.coreSeed = 7;
    game = std::make_unique<AppScene>(options);
    engine::Scene& scene = game->Scene();
    engine::GameObject& entry = scene.CreateTemplate("Entry");
    entry.AddComponent<engine::Button>();
    engine::GameObject& label = scene.CreateGameObject("Label", &entry.GetTransform());
    label.AddComponent<engine::Text>();
    label.AddComponent<toolkit::TextWrapper>();

    engine::GameObject& panel = scene.CreateGameObject("Debug");
    panel.SetActive(false);
    list = &scene.CreateGameObject("List", &panel.GetTransform()).GetTransform();
    infos = &scene.CreateGameObject("Infos", &panel.GetTransform()).AddComponent<toolkit::TextWrapper>();
    // This object has no Text component, so the automatic lookup is turned off and the tests read
    // the string from the wrapper itself.
    infos->autoFind = false;
    debug = &panel.AddComponent<UIDebug>();
    debug->searchResultList = list;
    debug->searchResultButtonPrefab = entry.GetComponent<engine::Button>();
    debug->infos = infos;
    // Activated only once the list, the entry template and the information text are assigned,
    // because the panel uses them as soon as it starts.
    panel.SetActive(true);
    Frame();
  }
  ~UIDebugTest() override { game.reset(); }

  void Frame() { game->Scene().RunFrame(kFrame); }
  AppController& App() const { return game->App(); }
  CoreController& Core() const { return game->Core(); }
  /// Taps the list entry labelled `name`.
  void Tap(const std::string& name) {
    for (int i = 0; i < list->ChildCount(); ++i) {
      engine::GameObject& entry = list->GetChild(i)->GetGameObject();
      const auto* label = entry.GetComponentInChildren<toolkit::TextWrapper>(true);
      // Entries from an earlier listing remain children until the frame ends, so those being
      // destroyed are skipped; otherwise an old button with the same label could be clicked. The
      // search stops right after the click, which may itself change the list.
      if (!entry.IsBeingDestroyed() && label && label->Text() == name) {
        entry.GetComponent<engine::Button>()->Click();
        return;
      }
    }
    ADD_FAILURE() << "no entry " << name;
  }

  std::unique_ptr<AppScene> game;
  engine::Transform* list = nullptr;
  toolkit::TextWrapper* infos = nullptr;
  UIDebug* debug = nullptr;
};

TEST_F(UIDebugTest, TheAppControllerIsFoundAndTheInformationShownBeforeTheFirstFrame) {
  EXPECT_EQ(debug->app.Get(), &App());
  EXPECT_THAT(infos->Text(), HasSubstr("Version : "));
  EXPECT_THAT(infos->Text(), HasSubstr("\n A/B Cohort : " + game->Bridge().GetPlayerCohort()));
}

TEST_F(UIDebugTest, ACohortNamedByTheSdkAndByTheFeaturesIsListedOnce) {
  auto& features = game->Features().def.features;
  // Legacy is given twice with different flags and must be listed once, below the separator.
  // NoInterstitials is already among the SDK's cohorts, so it stays in the upper part without the
  // [OFF] mark.
  features.push_back({"Extra", false, {{"Legacy", true}, {"NoInterstitials", false}, {"Legacy", false}}});
  debug->OpenAbCohorts();
  EXPECT_THAT(debug->SearchResultNames(),
              ElementsAre("NO COHORT", "Control", "NoInterstitials", "NoMultiplierGauge",
                          "========================", "[OFF]Legacy"));

  int exits = 0, cohortChanges = 0;
  // The listeners are added after the list is opened, so the counts cover the taps alone: one exit
  // for Legacy, none for the separator and a second for NO COHORT.
  App().onGameExited.Add([&] { ++exits; });
  App().onCohortChanged.Add([&] { ++cohortChanges; });
  Tap("[OFF]Legacy");
  EXPECT_EQ(game->Bridge().GetPlayerCohort(), "Legacy");
  EXPECT_THAT(infos->Text(), HasSubstr("A/B Cohort : Legacy"));
  EXPECT_EQ(exits, 1) << "the level is rebuilt for the new cohort";
  EXPECT_EQ(cohortChanges, 1);

  Tap("========================");  // does nothing
  EXPECT_EQ(exits, 1);
  Tap("NO COHORT");
  EXPECT_NE(game->Bridge().GetPlayerCohort(), "Legacy") << "cleared (the next question draws a new one)";
  EXPECT_EQ(exits, 2);
}

TEST_F(UIDebugTest, ASectionIsForcedOnceBetweenTheFixedOnes) {
  debug->OpenLevels();
  const auto& sections = Core().Definitions().GetProgression().sections;
  const std::vector<std::string> names = debug->SearchResultNames();
  // One entry for each section, plus DEFAULT LEVELS at the top.
  ASSERT_EQ(names.size(), sections.size() + 1);
  EXPECT_EQ(names.front(), "DEFAULT LEVELS");
  const Section& chosen = *sections.back();
  EXPECT_EQ(names.back(), chosen.GetGameObject().Name());

  Tap(chosen.GetGameObject().Name());
  const auto& progression = Core().Definitions().GetProgression();
  // The first and last sections are optional, so each is added only when set. With both present,
  // the forced level is three sections long: initial, chosen, final.
  std::vector<const Section*> expected;
  if (progression.initialSection) expected.push_back(progression.initialSection.Get());
  expected.push_back(&chosen);
  if (progression.finalSection) expected.push_back(progression.finalSection.Get());
  std::vector<const Section*> level;
  for (const auto& ref : Core().CurrentLevelPrefabs()) level.push_back(ref.Get());
  EXPECT_EQ(level, expected);
  // Building the level uses up the forced list, so the choice does not carry over to the level
  // after it.
  EXPECT_TRUE(Core().debugForcedLevel.empty()) << "once";

  debug->OpenLevels();  // the old entries go at the end of the frame
  // Without this frame the count could include the old entries as well as the new ones.
  Frame();
  EXPECT_EQ(debug->SearchResultNames().size(), sections.size() + 1);
  // Filled by hand so that tapping DEFAULT LEVELS has a pending choice to clear.
  Core().debugForcedLevel = {sections.front()};
  Tap("DEFAULT LEVELS");
  EXPECT_TRUE(Core().debugForcedLevel.empty());
}

TEST_F(UIDebugTest, CoinsLevelsAndDataGoThroughTheAppController) {
  debug->Rich();
  debug->Rich();
  // Two calls give 200000, so Rich adds 100000 to the balance rather than setting it. Poor, in
  // contrast, brings it to exactly 0 whatever it was.
  EXPECT_EQ(App().GetCurrencies(), 200000);
  debug->Poor();
  EXPECT_EQ(App().GetCurrencies(), 0);
  const int64_t level = App().GetPlayerLevel();
  debug->LevelUp();
  EXPECT_EQ(App().GetPlayerLevel(), level + 1);
  debug->ResetData();
  EXPECT_EQ(App().GetPlayerLevel(), 0);

  // The fixture leaves the panel's ui reference unset, so a group is made here. ToggleUI is judged
  // by its alpha alone, 0 when hidden and 1 when shown.
  engine::CanvasGroup& ui = game->Scene().CreateGameObject("UI").AddComponent<engine::CanvasGroup>();
  debug->ui = &ui;
  debug->ToggleUI(false);
  EXPECT_EQ(ui.alpha, 0.0f);
  debug->ToggleUI(true);
  EXPECT_EQ(ui.alpha, 1.0f);
}

}  // namespace
}  // namespace tilerush

namespace tilerush {
namespace {

// The panel as the game builds it from data/layouts/debug.json.
class DebugLayoutTest : public testing::DataFolderTest {
 protected:
  DebugLayoutTest() {
    ::setenv(toolkit::UIDebugToggle::kPasswordVariable, "open sesame", 1);
    // The development override is turned off before the layout is built, so the panel starts
    // locked and the test has to go through the password step.
    engine::OverrideDevelopmentEnvironment(false);
    AppSceneOptions options;
    options.race.coreSeed = 7;
    game = std::make_unique<AppScene>(options);
    content::Report report;
    root = content::BuildLayout(game->Scene(), content::DefaultDataDir(), "debug.json", nullptr, report);
    // The streamed text is evaluated only if the check fails, so front() is not called on an empty
    // list when the layout loads without entries.
    EXPECT_TRUE(report.Ok()) << report.Entries().front().Text();
    root->SetActive(true);
    Frame();
  }
  ~DebugLayoutTest() override {
    // The scene is destroyed first, while the override and the password variable it was built with
    // are still in place. Both are then removed so that later tests in the same process do not
    // inherit them.
    game.reset();
    engine::OverrideDevelopmentEnvironment(std::nullopt);
    ::unsetenv(toolkit::UIDebugToggle::kPasswordVariable);
  }
  void Frame(double seconds = kFrame) { game->Scene().RunFrame(seconds); }
  // The path is relative to the layout root and must name an existing object, since the result of
  // Find is dereferenced directly.
  engine::GameObject& At(const std::string& path) const {
    return root->GetTransform().Find(path)->GetGameObject();
  }
  void Click(const std::string& path) const { At(path).GetComponent<engine::Button>()->Click(); }

  std::unique_ptr<AppScene> game;
  engine::GameObject* root = nullptr;
};

TEST_F(DebugLayoutTest, UnlockedByTapsAndPasswordItsButtonsReachTheApp) {
  // Four taps, 0.1 s apart and each in its own frame, bring up the password page. The content
  // stays hidden until the right text is submitted.
  for (int i = 0; i < 4; ++i) {
    Frame(0.1);
    Click("Toggle");
  }
  // An assertion rather than an expectation, because the remaining steps make no sense if the
  // password page did not open.
  ASSERT_TRUE(At("Panel/Password").ActiveInHierarchy());
  EXPECT_FALSE(At("Panel/Content").ActiveInHierarchy());
  auto* input = At("Panel/Password/Input").GetComponent<engine::InputField>();
  input->SetText("open sesame");
  Click("Panel/Password/Submit");
  ASSERT_TRUE(At("Panel/Content").ActiveInHierarchy());

  Click("Panel/Content/Rich");
  EXPECT_EQ(game->App().GetCurrencies(), 100000);
  Click("Panel/Content/Cohorts");
  // The results list becomes visible only through the Cohorts button, and its first entry shows
  // that it was filled by the same UIDebug component as in the hand-built panel.
  EXPECT_TRUE(At("Panel/Content/Results").ActiveInHierarchy());
  auto* debug = At("Panel/Content").GetComponent<UIDebug>();
  EXPECT_EQ(debug->SearchResultNames().front(), "NO COHORT");
}

}  // namespace
}  // namespace tilerush
