/*
 * Drives a password-locked panel with what a player can do to it: taps on its button, a hold,
 * typed text and the passing of time. The fixture first isolates storage and the password
 * variables, then Build assembles the panel and wakes it, so a test that needs other variables
 * sets them before Build. Results are read from three objects' active flags, the group's alpha,
 * the tap count and the log. ForgetRun runs before and after each test because part of the state
 * belongs to the class, not to one panel.
 */
#include "toolkit/ui/ui_debug_toggle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/device/environment.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/security/digest.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage_test_folder.h"

namespace toolkit {
namespace {

using engine::testing::StorageEnvironment;
using engine::testing::TempFolder;

class DebugToggleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Storage::SetDataFolder(folder.Path());  // no player's preferences of this machine
    // A digest takes precedence over the plain password, so one already set on this machine would
    // make "s3cret" fail in these tests.
    StorageEnvironment::Set(UIDebugToggle::kPasswordDigestVariable, std::nullopt);
    SetPassword("s3cret");
    UIDebugToggle::ForgetRun();
  }
  void TearDown() override {
    engine::OverrideDevelopmentEnvironment(std::nullopt);
    // Puts back what the machine had; an empty optional removes the variable again.
    StorageEnvironment::Set(UIDebugToggle::kPasswordVariable, savedPassword);
    StorageEnvironment::Set(UIDebugToggle::kPasswordDigestVariable, savedDigest);
    UIDebugToggle::ForgetRun();
  }
  static void SetPassword(std::optional<std::string> value) {
    StorageEnvironment::Set(UIDebugToggle::kPasswordVariable, value);
  }

  /// The panel as a layout builds it, awoken with `development` as the environment.
  UIDebugToggle& Build(bool development, bool lockInEditor = false) {
    engine::OverrideDevelopmentEnvironment(development);
    engine::GameObject& root = scene.CreateGameObject("Debug");
    // The root stays inactive until the references below are assigned. Adding the component to an
    // active root could wake it while they are still null.
    root.SetActive(false);
    engine::Transform* parent = &root.GetTransform();
    engine::GameObject& toggleObject = scene.CreateGameObject("Toggle", parent);
    group = &toggleObject.AddComponent<engine::CanvasGroup>();
    button = &toggleObject.AddComponent<engine::Button>();
    nonLocked = &scene.CreateGameObject("Panel", parent);
    locked = &scene.CreateGameObject("Content", &nonLocked->GetTransform());
    prompt = &scene.CreateGameObject("Password", &nonLocked->GetTransform());
    input = &scene.CreateGameObject("Input", &prompt->GetTransform()).AddComponent<engine::InputField>();
    submit = &scene.CreateGameObject("Submit", &prompt->GetTransform()).AddComponent<engine::Button>();
    hold = &scene.CreateGameObject("Hold", parent).AddComponent<UIHoldButton>();
    toggle = &root.AddComponent<UIDebugToggle>();
    toggle->debugToggle = group;
    toggle->nonLockedPanel = nonLocked;
    toggle->lockedPanel = locked;
    toggle->passwordPanel = prompt;
    toggle->passInput = input;
    toggle->passSumbitButton = submit;
    toggle->holdUnlockButton = hold;
    toggle->lockInEditor = lockInEditor;
    root.SetActive(true);
    return *toggle;
  }

  /// A tap on the toggle after `pause` seconds of real time.
  void TapAfter(double pause) {
    // The frame comes before the click, so `pause` is the gap since the previous tap, and the
    // click's effect can be checked without running another frame.
    scene.RunFrame(pause);
    button->Click();
  }
  void Type(const std::string& text) {
    input->SetText(text);
    submit->Click();
  }
  bool PromptShown() const {
    return nonLocked->ActiveSelf() && prompt->ActiveSelf() && !locked->ActiveSelf();
  }
  bool ContentShown() const {
    return nonLocked->ActiveSelf() && locked->ActiveSelf() && !prompt->ActiveSelf();
  }
  // An inactive parent is not enough here: both children must have their own flags off too, so
  // that neither shows up by itself at the next opening.
  bool Closed() const { return !nonLocked->ActiveSelf() && !locked->ActiveSelf() && !prompt->ActiveSelf(); }

  StorageEnvironment environment;
  TempFolder folder;
  // Member initialisers run when the fixture is constructed, ahead of SetUp, so these two hold the
  // machine's values and not the test's.
  std::optional<std::string> savedPassword = engine::GetEnvironmentVariable(UIDebugToggle::kPasswordVariable);
  std::optional<std::string> savedDigest =
      engine::GetEnvironmentVariable(UIDebugToggle::kPasswordDigestVariable);
  // Declared after `folder`, hence destroyed before it: the scene's objects go while the folder
  // still exists.
  engine::Scene scene;
  // The scene owns what these point to. Each Build redirects them to the newest panel, and earlier
  // panels stay in the scene.
  engine::CanvasGroup* group = nullptr;
  engine::Button* button = nullptr;
  engine::GameObject *nonLocked = nullptr, *locked = nullptr, *prompt = nullptr;
  engine::InputField* input = nullptr;
  engine::Button* submit = nullptr;
  UIHoldButton* hold = nullptr;
  UIDebugToggle* toggle = nullptr;
};

TEST_F(DebugToggleTest, LockedFourQuickTapsOpenThePromptAndALongPauseStartsOver) {
  Build(/*development=*/false);
  ASSERT_TRUE(toggle->PasswordLocked());
  EXPECT_TRUE(Closed());
  EXPECT_EQ(group->alpha, 0.0f) << "invisible while closed and locked";

  TapAfter(1.0);
  // 1.0 and 0.25 are exact in binary, so this gap sits on the limit itself and shows that the
  // limit is inclusive.
  TapAfter(0.25);  // at most 0.25 s: the same sequence
  TapAfter(0.2);
  EXPECT_EQ(toggle->TryOpenCount(), 3) << "transparent, yet counting";
  TapAfter(0.3);  // too long: this tap starts a new sequence
  EXPECT_EQ(toggle->TryOpenCount(), 1);
  EXPECT_TRUE(Closed());
  // The late tap already counted as 1, so the next two make 3, still one short; the third makes 4
  // and opens.
  TapAfter(0.1);
  TapAfter(0.1);
  EXPECT_TRUE(Closed());
  TapAfter(0.1);
  EXPECT_TRUE(PromptShown());
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_EQ(toggle->TryOpenCount(), 4) << "the count is not cleared when the panel opens";

  TapAfter(0.1);  // open: a tap closes
  EXPECT_TRUE(Closed());
}

TEST_F(DebugToggleTest, AWrongPasswordChangesNothingTheRightOneUnlocksForGood) {
  Build(/*development=*/false);
  hold->onHold.Invoke();  // holding opens the prompt too
  ASSERT_TRUE(PromptShown());

  engine::LogCapture log;
  // Nothing at all, the wrong case, one character too many and one too few: the comparison is
  // exact, without trimming or case folding. The right password still works afterwards, so these
  // entries cause no lock-out at the default limit.
  for (const char* wrong : {"", "S3CRET", "s3cret ", "s3cre"}) {
    Type(wrong);
    EXPECT_TRUE(PromptShown()) << wrong;
    EXPECT_TRUE(toggle->PasswordLocked()) << wrong;
  }
  input->SetText("s3cret");
  input->ActivateInputField();
  input->Submit();  // the end of editing submits as the button does
  EXPECT_TRUE(ContentShown());
  EXPECT_FALSE(toggle->PasswordLocked());

  button->Click();
  EXPECT_TRUE(Closed());
  EXPECT_EQ(group->alpha, 1.0f) << "unlocked: visible while closed";
  button->Click();
  EXPECT_TRUE(ContentShown()) << "one tap opens once unlocked";
  for (const engine::LogEntry& entry : log.Entries()) {
    // The shortened form is searched for because it is also the start of "s3cret" and "s3cret ",
    // so one search finds all three.
    EXPECT_EQ(entry.message.find("s3cre"), std::string::npos)
        << "neither the password nor the typing is logged";
  }

  // Unlocked, the group stayed at alpha 1 even while closed; with this flag set, disabling the
  // component must bring it to 0.
  toggle->forceUnlockHideToggle = true;
  toggle->SetEnabled(false);
  EXPECT_EQ(group->alpha, 0.0f);
}

TEST_F(DebugToggleTest, AWrongPasswordLeavesAnEmptyFieldForTheNextAttempt) {
  Build(/*development=*/false);
  hold->onHold.Invoke();
  input->SetText("s3cre");
  submit->Click();
  EXPECT_EQ(input->Text(), "") << "the next attempt is not appended to this one";
  input->ActivateInputField();
  // TypeText continues from the field's present content, unlike SetText. Had "s3cre" stayed there,
  // the field would read "s3cres3cret" and the panel would remain locked.
  input->TypeText("s3cret");
  submit->Click();
  EXPECT_TRUE(ContentShown());
}

// The player's own preferences are the player's to write: what they say never opens
// the panel. Only the testers' setting does, as a digest, and a data reset keeps it.
TEST_F(DebugToggleTest, OnlyTheTestersSettingUnlocksNeverThePlayersPreferences) {
  // The variable carries the SHA-256 of the password as hex text, so the test derives it with the
  // platform's own functions.
  const std::string digestOfS3cret = engine::ToHex(*engine::Sha256("s3cret"));
  const struct {
    const char* name;
    std::optional<std::string> password, digest;
    const char* opens;  ///< nullptr: nothing opens
  } cases[] = {
      {"nothing but the preference", std::nullopt, std::nullopt, nullptr},
      {"the password in the environment", "s3cret", std::nullopt, "s3cret"},
      {"its digest in the environment", std::nullopt, digestOfS3cret, "s3cret"},
      {"the digest in upper case", std::nullopt, engine::ToHex(*engine::Sha256("Pa55")), "Pa55"},
      {"the digest wins over the password", "other", digestOfS3cret, "s3cret"},
      {"a digest that is no digest", std::nullopt, "s3cret", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew in every round, since a round that unlocks ends up deleting all preferences.
    engine::PlayerPrefs::SetString("DebugPassword", "x");
    SetPassword(c.password);
    StorageEnvironment::Set(UIDebugToggle::kPasswordDigestVariable, c.digest);
    // Without this, an unlock reached in one row could carry over to the next and spoil its check
    // that the panel is still locked.
    UIDebugToggle::ForgetRun();
    Build(/*development=*/false);
    hold->onHold.Invoke();
    Type("x");
    EXPECT_TRUE(toggle->PasswordLocked()) << "the preference's password";
    if (c.opens != nullptr) {
      engine::PlayerPrefs::DeleteAll();  // as Reset Data does
      Type(c.opens);
      EXPECT_FALSE(toggle->PasswordLocked());
    }
  }
}

TEST_F(DebugToggleTest, AFewWrongPasswordsLockThePromptForAWhile) {
  Build(/*development=*/false);
  toggle->maxWrongAttempts = 3;
  toggle->lockSeconds = 60.0f;
  hold->onHold.Invoke();
  engine::LogCapture log;
  for (int i = 0; i < 3; ++i) Type("guess" + std::to_string(i));
  EXPECT_TRUE(toggle->PromptLockedOut());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << "the lock-out is said once";
  Type("s3cret");
  EXPECT_TRUE(toggle->PasswordLocked()) << "not even the right one while locked out";

  // Typing during the lock-out does not prolong it: there are attempts at 0 s and at 59 s, yet the
  // prompt is free at 60.5 s.
  scene.RunFrame(59.0);
  Type("s3cret");
  EXPECT_TRUE(toggle->PasswordLocked()) << "a minute is a minute";
  scene.RunFrame(1.5);
  EXPECT_FALSE(toggle->PromptLockedOut());
  // Three more misses lock the prompt for 120 s. After 61 s it is still shut; after 61 + 60 = 121
  // s the password is accepted.
  for (int i = 0; i < 3; ++i) Type("again" + std::to_string(i));
  scene.RunFrame(61.0);
  EXPECT_TRUE(toggle->PromptLockedOut()) << "the second lock-out lasts twice as long";
  scene.RunFrame(60.0);
  Type("s3cret");
  EXPECT_FALSE(toggle->PasswordLocked());
  for (const engine::LogEntry& entry : log.Entries()) {
    EXPECT_EQ(entry.message.find("guess"), std::string::npos);
    EXPECT_EQ(entry.message.find("s3cret"), std::string::npos);
  }
}

TEST_F(DebugToggleTest, InDevelopmentOneTapOpensAndTheNextCloses) {
  Build(/*development=*/true);
  EXPECT_FALSE(toggle->PasswordLocked());
  EXPECT_EQ(group->alpha, 1.0f);
  // One second is well over the 0.25 s limit, so no sequence builds up: each tap acts alone.
  TapAfter(1.0);
  EXPECT_TRUE(ContentShown());
  TapAfter(1.0);
  EXPECT_TRUE(Closed());
}

TEST_F(DebugToggleTest, WithoutAPasswordTheLockCannotBeOpened) {
  SetPassword(std::nullopt);
  // The capture starts before Build because the warning about the missing password is given while
  // the panel is being built.
  engine::LogCapture log;
  Build(/*development=*/true, /*lockInEditor=*/true);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  // `lockInEditor` keeps the lock even in development, so it takes four quick taps again, and they
  // lead to the prompt and not to the content.
  for (int i = 0; i < 4; ++i) TapAfter(0.1);
  ASSERT_TRUE(PromptShown());
  Type("");
  EXPECT_TRUE(toggle->PasswordLocked()) << "an empty text does not match a missing password";
}

}  // namespace
}  // namespace toolkit
