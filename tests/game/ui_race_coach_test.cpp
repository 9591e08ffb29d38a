// The race screen's coach: eliminations announced in the eliminated character's
// colour (a loss to a winner is no elimination), and the first level's tutorial
// that stays until the player has run and launched a wave.

#include "ui/ui_race_coach.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "app/app_controller.h"
#include "arena/win_zone.h"
#include "characters/character.h"
#include "characters/player.h"
#include "characters/special_attack.h"
#include "core/core_controller.h"
#include "platform/random/random.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/canvas_group.h"
#include "saved_data_test_support.h"
#include "scenes/app_scene.h"
#include "toolkit/ui/text_wrapper.h"

namespace tilerush {
namespace {

// The colour as the end screen spells it: the material's name in capitals, except that MAGENTA
// reads PINK. The cast to unsigned char is needed because toupper is undefined for negative char
// values.
std::string ColourNameUpper(const Character& c) {
  std::string name = c.colorChara().material.name;
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name == "MAGENTA" ? "PINK" : name;
}

// Each test starts inside a running race: SetUp builds the scene, finds the coach and presses on
// with Go. A fatal failure in SetUp keeps the test body from running, so the tests use coach
// without checking it again.
class RaceCoachTest : public testing::DataFolderTest {
 protected:
  void SetUp() override {
    AppSceneOptions options;
    options.race.coreSeed = 7;
    game = std::make_unique<AppScene>(options);
    engine::GlobalRandom::Seed(7);  // the scene's own source: colours and AI targets repeat
    Frames(1);
    coach = game->UIRoot()->GetComponentInChildren<UIRaceCoach>(true);
    ASSERT_NE(coach, nullptr);
    game->App().Go();
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) game->Scene().RunFrame(1.0 / 60.0);
  }
  std::string Announced() const { return coach->announce->Text(); }
  float AnnounceAlpha() const { return coach->announce->GetComponent<engine::CanvasGroup>()->alpha; }

  // Owns the scene, and with it the coach below, which is a plain pointer into that scene.
  std::unique_ptr<AppScene> game;
  UIRaceCoach* coach = nullptr;
};

// The text is read 20 frames (a third of a second) after the loss, and its fade is checked 150
// frames (2.5 s) later.
TEST_F(RaceCoachTest, AnEliminationIsAnnouncedInTheColourOfWhoWentOut) {
  Character& rival = *game->Core().Characters()[2];
  ASSERT_FALSE(rival.isPlayer());
  rival.LoseLevel();
  Frames(20);
  EXPECT_NE(Announced().find("IS OUT!"), std::string::npos) << Announced();
  EXPECT_GT(AnnounceAlpha(), 0.9f);
  EXPECT_EQ(coach->announce->uiTexts[0]->color, rival.colorChara().SecondColor);
  Frames(150);
  EXPECT_FLOAT_EQ(AnnounceAlpha(), 0.0f) << "gone after its time";
}

TEST_F(RaceCoachTest, LosingToAWinnerIsNoElimination) {
  // Emptied first, so that text found after the win can only come from the win or the losses it
  // brings.
  coach->announce->SetText("");
  Character& winner = *game->Core().Characters()[1];
  WinZone* finish = game->Scene().FindObjectOfType<WinZone>(true);
  ASSERT_NE(finish, nullptr);
  winner.WinLevel(*finish);
  Frames(20);
  EXPECT_EQ(Announced(), "");
}

// Both conditions are met one after the other: 40 steps of 0.1 carry the player 4 units forward, a
// frame each, and the tutorial must outlast that until the wave is launched.
TEST_F(RaceCoachTest, TheFirstLevelsTutorialStaysUntilThePlayerRanAndLaunchedAWave) {
  Frames(30);
  EXPECT_TRUE(coach->TutorialShowing());
  Character& player = *game->Core().CurrentPlayer()->character;
  // Forward (+z), away from the rivals standing beside it at the start.
  for (int i = 0; i < 40; ++i) {
    player.GetTransform().SetPosition(player.GetTransform().Position() + engine::Vector3{0.0f, 0.0f, 0.1f});
    Frames(1);
  }
  EXPECT_TRUE(coach->TutorialShowing()) << "ran, but no wave yet";
  player.specialAttack->MakeSpecialAttack(true);
  Frames(2);
  EXPECT_FALSE(coach->TutorialShowing());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(UIRaceCoach::kTutorialDoneKey, 0), 1) << "not shown again";
}

// The end screens say why and where: eliminated (or who won) and the place.
TEST_F(RaceCoachTest, TheEndScreensSayWhyThePlayerLostAndWhereItCame) {
  // A path that leads nowhere reads as "none", so a moved label fails the comparison instead of
  // crashing the test.
  const auto text = [this](const char* path) {
    engine::Transform* t = game->UIRoot()->GetTransform().Find(path);
    return t != nullptr ? t->GetGameObject().GetComponent<toolkit::TextWrapper>()->Text()
                        : std::string("none");
  };
  game->Core().CurrentPlayer()->character->LoseLevel();
  Frames(5);
  EXPECT_EQ(text("GameOver/GameOver/Reason"), "ELIMINATED");
  EXPECT_EQ(text("GameOver/GameOver/Place"), "YOUR PLACE: 4TH") << "the three others still race";

  game->App().Quit();
  Frames(2);
  game->App().Go();
  Frames(2);
  Character& winner = *game->Core().Characters()[3];
  winner.WinLevel(*game->Scene().FindObjectOfType<WinZone>(true));
  Frames(5);
  EXPECT_EQ(text("GameOver/GameOver/Reason"), ColourNameUpper(winner) + " WON");
  const std::string place = text("GameOver/GameOver/Place");
  // The winner holds first place, and the player's rank among the other three is left open.
  EXPECT_TRUE(place == "YOUR PLACE: 2ND" || place == "YOUR PLACE: 3RD" || place == "YOUR PLACE: 4TH")
      << place;
}

}  // namespace
}  // namespace tilerush
