/*
 * Drives a number label that counts towards a target over frames run by hand, and checks the value
 * shown, the animator pulse sent for a change and the label's formatting. SetTargetValue starts a
 * count and each RunFrame moves it on, while Init sets a value at once without a pulse. The number
 * of Update processes in the scene tells whether the counter still takes part in frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/animator.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/ui/text.h"
#include "toolkit/localization/localization_manager.h"
#include "toolkit/ui/ui_incrementable_counter.h"

namespace toolkit {
namespace {

using engine::Process;

// The animator sits on an object of its own, so that a test can deactivate it without also
// deactivating the counter.
class CounterTest : public ::testing::Test {
 protected:
  CounterTest() {
    engine::GameObject& go = scene.CreateGameObject("Score");
    label = &go.AddComponent<engine::Text>();
    counter = &go.AddComponent<UIIncrementableCounter>();
    counter->text = &go.AddComponent<TextWrapper>();
    animatorObject = &scene.CreateGameObject("ScoreAnim");
    counter->animator = &animatorObject->AddComponent<engine::Animator>();
  }
  engine::Animator& Anim() const { return *counter->animator; }
  // Counts every Update process in the scene, so it speaks for the counter only as long as nothing
  // else in the fixture registers for updates.
  size_t Counting() const { return scene.ProcessCount(Process::Update); }

  engine::Scene scene;
  engine::Text* label = nullptr;
  UIIncrementableCounter* counter = nullptr;
  engine::GameObject* animatorObject = nullptr;
};

TEST_F(CounterTest, CountsAfterItsDelayOnTheRealClockEvenWhenTheGameIsPaused) {
  counter->delay = 0.5f;
  counter->incDuration = 1.0f;
  // Game time stands still at scale 0, so any counting seen below must come from real time.
  scene.Time().SetTimeScale(0.0f);
  EXPECT_EQ(Counting(), 0u) << "an idle counter is not in the frame list";

  counter->SetTargetValue(100);
  EXPECT_EQ(Anim().TriggerCount("Increment"), 1);
  EXPECT_EQ(Counting(), 1u);
  // After the 0.5 s delay, 100 is counted in 1 s: at 0.75 s a quarter has passed, hence 25, and at
  // 1.5 s the count is complete. The extra row at 1.75 s checks that the value then stays put.
  const struct {
    double realTime;
    int64_t shown;
  } timeline[] = {{0.25, 0}, {0.5, 0}, {0.75, 25}, {1.0, 50}, {1.25, 75}, {1.5, 100}, {1.75, 100}};
  for (const auto& step : timeline) {
    scene.RunFrame(0.25);
    EXPECT_EQ(counter->CurrentValue(), step.shown) << "at " << step.realTime << " s";
  }
  EXPECT_EQ(label->text, "100");
  EXPECT_EQ(Counting(), 0u) << "it leaves the frame list once it shows its target";
}

TEST_F(CounterTest, CountingDownTruncatesTowardZero) {
  counter->Init(10);
  counter->incDuration = 1.0f;
  counter->SetTargetValue(0);
  EXPECT_TRUE(Anim().IsTriggerSet("Decrement"));
  // Falling from 10 to 0 in 1 s, the count stands at 9.5 after 0.05 s and at 0.5 after 0.95 s; the
  // last 0.1 s carries it past the end.
  scene.RunFrame(0.05);
  EXPECT_EQ(counter->CurrentValue(), 9) << "9.5 shows as 9";
  scene.RunFrame(0.9);
  EXPECT_EQ(counter->CurrentValue(), 0) << "0.5 shows as 0";
  scene.RunFrame(0.1);
  EXPECT_EQ(label->text, "0");
  EXPECT_EQ(Counting(), 0u);
}

TEST_F(CounterTest, PulsesOnlyForANewTargetAndOnlyWithAnActiveAnimator) {
  counter->Init(5);
  EXPECT_EQ(Anim().TriggerCount("Increment") + Anim().TriggerCount("Decrement"), 0) << "Init never pulses";
  EXPECT_EQ(label->text, "5");

  scene.RunFrame(0.5);
  counter->SetTargetValue(7);
  // The time is kept and a frame is run before the repeated target, so a restart would show up as
  // a different time.
  const double changedAt = counter->LastTargetChangeTime();
  scene.RunFrame(0.05);
  counter->SetTargetValue(7);
  EXPECT_EQ(Anim().TriggerCount("Increment"), 1) << "the same target again: no pulse";
  EXPECT_EQ(counter->LastTargetChangeTime(), changedAt) << "and no restart";

  counter->SetTargetValue(3);
  EXPECT_FALSE(Anim().IsTriggerSet("Increment")) << "a fall resets the rise";
  EXPECT_TRUE(Anim().IsTriggerSet("Decrement"));
  EXPECT_EQ(counter->LastTargetChangeValue(), counter->CurrentValue())
      << "counting restarts from the value shown";

  animatorObject->SetActive(false);
  // Going to 1 is another fall, yet the trigger count must stay at the one from the fall to 3,
  // while the target itself is still taken over.
  counter->SetTargetValue(1);
  EXPECT_EQ(Anim().TriggerCount("Decrement"), 1) << "an inactive animator object skips the pulse";
  EXPECT_EQ(counter->TargetValue(), 1);
}

TEST_F(CounterTest, ZeroDurationShowsTheTargetOnceTheDelayHasPassed) {
  counter->delay = 0.5f;
  counter->incDuration = 0.0f;
  counter->SetTargetValue(42);
  scene.RunFrame(0.25);
  EXPECT_EQ(counter->CurrentValue(), 0);
  // The second frame brings the wait to 0.5 s, and with no duration to spread it over, the whole
  // step from 0 to 42 is made there.
  scene.RunFrame(0.25);
  EXPECT_EQ(counter->CurrentValue(), 42);
}

TEST_F(CounterTest, FormatsPlainLocalisedOrComposite) {
  engine::LogCapture log;
  const struct {
    const char* format;
    bool localized;
    const char* shown;
  } cases[] = {
      {"", false, "-4200"},
      {"{0} pts", false, "-4200 pts"},
      {"score_format", true, "Score: -4\u202F200"},  // the locale's own separators
      {"missing_key", true, "#missing_key#"},
      {"{0:N0}", false, "-4\u202F200"},
      {"{1} pts", false, "-4200"},  // does not fit one number: digits, and a warning
  };
  engine::GameObject& lang = scene.CreateGameObject("Localization");
  // Inactive while the manager is added, so that autoSetLang is already off when the object is
  // activated.
  lang.SetActive(false);
  auto& manager = lang.AddComponent<LocalizationManager>();
  manager.autoSetLang = false;
  lang.SetActive(true);
  auto french = std::make_shared<LocaleDef>();
  french->keys["score_format"] = "Score: {0:N0}";
  french->numbers.groupSeparator = "\u202F";
  manager.TestLocale(french);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    counter->strFormat = c.format;
    counter->localized = c.localized;
    counter->Init(-4200);
    EXPECT_EQ(label->text, c.shown);
  }
  counter->Init(-41);  // the same bad format again is not reported again
  // The one warning belongs to "{1} pts"; the missing key shows up in the label text alone.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);

  // Without a locale even a key that was found above gives the placeholder.
  manager.TestLocale(nullptr);
  counter->strFormat = "score_format";
  counter->localized = true;
  counter->Init(1);
  EXPECT_EQ(label->text, "#####") << "no locale";
}

TEST_F(CounterTest, WithoutTextItStillTracksItsValues) {
  counter->text = nullptr;
  counter->incDuration = 0.5f;
  counter->SetTargetValue(8);
  // Half of the 0.5 s duration gives half of 8. With the wrapper unset nothing reaches the label,
  // so it stays empty.
  scene.RunFrame(0.25);
  EXPECT_EQ(counter->CurrentValue(), 4);
  EXPECT_EQ(label->text, "");
}

}  // namespace
}  // namespace toolkit
