/*
 * Drives buttons, toggles, input fields and rich text directly through their methods, with no
 * canvas, raycast or event system involved. Listeners count or record what each widget reports, so
 * the tests check both the resulting state and which changes were announced. The widgets live in
 * the fixture's scene, and their parents matter only where a state is inherited, such as a canvas
 * group above a button. The markup tests go from tagged text to plain text and to styled runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rich_text_markup.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "ui_test_canvas.h"

using namespace engine;

namespace {

class UIWidgetsTest : public ::testing::Test {
 protected:
  GameObject& Element(const char* name, Transform* parent = nullptr) {
    return scene.CreateGameObject(name, parent, std::make_unique<RectTransform>());
  }
  Scene scene;
};

TEST_F(UIWidgetsTest, ButtonClicksOnlyWhenInteractable) {
  GameObject& panel = Element("Panel");
  Button& button = Element("Button", &panel.GetTransform()).AddComponent<Button>();
  int clicks = 0;
  button.onClick.Add([&] { ++clicks; });

  EXPECT_TRUE(button.Click());
  button.interactable = false;
  EXPECT_FALSE(button.Click());
  // Made interactable again so that the group above is the only thing left that can refuse the
  // click.
  button.interactable = true;
  CanvasGroup& group = panel.AddComponent<CanvasGroup>();
  group.interactable = false;
  EXPECT_FALSE(button.Click()) << "a group above that is not interactable";
  group.SetEnabled(false);
  EXPECT_TRUE(button.Click()) << "a disabled group does not count";
  button.GetGameObject().SetActive(false);
  EXPECT_FALSE(button.Click());
  // Two of the five clicks went through: the first one and the one with the group disabled.
  EXPECT_EQ(clicks, 2);
}

TEST_F(UIWidgetsTest, ToggleNotifiesChangesOnlyAndShowsItsGraphicWhileOn) {
  Toggle& toggle = Element("Toggle").AddComponent<Toggle>();
  Image& check = Element("Check", &toggle.GetTransform()).AddComponent<Image>();
  toggle.graphic = &check;
  std::vector<bool> heard;
  toggle.onValueChanged.Add([&](bool on) { heard.push_back(on); });

  toggle.SetIsOn(true);  // already on
  toggle.SetIsOn(false);
  EXPECT_FALSE(check.Enabled());
  toggle.SetIsOnWithoutNotify(true);
  EXPECT_TRUE(check.Enabled());
  // The flag stops the user's Click but not SetIsOn, which still changes the value and notifies.
  toggle.interactable = false;
  EXPECT_FALSE(toggle.Click());
  toggle.SetIsOn(false);  // code may still set it
  toggle.interactable = true;
  EXPECT_TRUE(toggle.Click());
  // Setting the value it already had and the silent change leave no entry. What is heard is the
  // first switch off, the switch off from code, and the final click that turns it on.
  EXPECT_EQ(heard, (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(toggle.IsOn());
}

TEST_F(UIWidgetsTest, InputFieldKeepsItsTextWithinContentTypeAndLimit) {
  // A limit of 0 means no limit. Characters that do not fit the type are dropped one by one and
  // the rest is kept: in "-12-3a4" the second minus and the letter go, and in "3.1.4" the second
  // point goes.
  struct Case {
    InputContentType type;
    int limit;
    const char* typed;
    const char* expected;
  };
  const Case cases[] = {
      {InputContentType::Standard, 0, "wren\n", "wren"},
      {InputContentType::Standard, 3, "h\xC3\xA9llo",
       "h\xC3\xA9l"},  // the limit counts characters, not bytes
      {InputContentType::IntegerNumber, 0, "-12-3a4", "-1234"},
      {InputContentType::DecimalNumber, 0, "3.1.4", "3.14"},
      {InputContentType::Alphanumeric, 0, "a b_c9", "abc9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    InputField& field = Element("Field").AddComponent<InputField>();
    // The type and the limit are set first because SetText filters by the values in force when it
    // is called.
    field.contentType = c.type;
    field.characterLimit = c.limit;
    field.SetText(c.typed);
    EXPECT_EQ(field.Text(), c.expected);
  }
}

TEST_F(UIWidgetsTest, InputFieldEditsWhileFocusedAndReportsTheEndOfEditing) {
  GameObject& go = Element("Password");
  InputField& field = go.AddComponent<InputField>();
  Text& shown = Element("Text", &go.GetTransform()).AddComponent<Text>();
  Image& placeholder = Element("Placeholder", &go.GetTransform()).AddComponent<Image>();
  field.textComponent = &shown;
  field.placeholder = &placeholder;
  field.contentType = InputContentType::Password;
  std::vector<std::string> changes, ends;
  field.onValueChanged.Add([&](const std::string& s) { changes.push_back(s); });
  field.onEndEdit.Add([&](const std::string& s) { ends.push_back(s); });

  field.TypeText("x");
  EXPECT_TRUE(field.Text().empty()) << "typing needs the focus";
  ASSERT_TRUE(field.ActivateInputField());
  field.TypeText("wrem");
  field.Backspace();
  field.TypeText("n");
  // The text component gets one mask character for each character typed, while Text() and the
  // events carry the real string.
  EXPECT_EQ(shown.text, "****");
  EXPECT_FALSE(placeholder.Enabled());
  field.Submit();
  field.Submit();  // no longer focused: nothing more
  EXPECT_EQ(ends, (std::vector<std::string>{"wren"}));
  // One TypeText call reports one change however many characters it adds, and the "x" typed
  // without focus is not reported.
  EXPECT_EQ(changes, (std::vector<std::string>{"wrem", "wre", "wren"}));

  // Starts a second edit, so that switching the object off has one to end.
  field.ActivateInputField();
  go.SetActive(false);
  EXPECT_EQ(ends.size(), 2u) << "losing the object ends the edit";
}

TEST(RichTextMarkupTest, PlainTextDropsKnownTagsAndKeepsWhatIsNotMarkup) {
  const struct {
    const char* markup;
    // A known tag with a bad value stays as text, but its closing tag is still dropped, as in the
    // "nope" case. Within noparse, tags are kept as they are written.
    const char* plain;
  } cases[] = {
      {"<color=#ff0000>12</color> pts", "12 pts"},
      {"<b>Best</b><br><i>score</i>", "Best\nscore"},
      {"<size=150%>big</size> <SIZE=+2>bigger</size>", "big bigger"},
      {"a < b and <unknown>tag</unknown>", "a < b and <unknown>tag</unknown>"},
      {"<color=nope>x</color>", "<color=nope>x"},
      {"<noparse><b>raw</b></noparse>", "<b>raw</b>"},
      {"</b>stray close", "stray close"},
      {"unterminated <b", "unterminated <b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    EXPECT_EQ(RichTextMarkup::PlainText(c.markup), c.plain);
  }
}

TEST(RichTextMarkupTest, RunsCarryNestedStyles) {
  Scene scene;
  RichText& label = scene.CreateGameObject("Label").AddComponent<RichText>();
  label.fontSize = 20;
  // Four runs come out because the closing tags in a row have no text between them. The size of
  // 150% is taken from the base of 20 and gives 30, and the colour's alpha 80 in hex is 128 of
  // 255. The alpha tag comes after the colour has closed, so it applies to the label's own white.
  label.text = "a<color=#00ff0080><b>b<size=150%>c</size></b></color><alpha=#00>d";
  const std::vector<RichTextRun> runs = label.Runs();
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_EQ(runs[0].style.size, 20.0f);
  EXPECT_EQ(runs[1].text, "b");
  EXPECT_TRUE(runs[1].style.bold);
  EXPECT_EQ(runs[1].style.color, (Color{0, 1, 0, 128.0f / 255.0f}));
  EXPECT_EQ(runs[2].style.size, 30.0f);
  EXPECT_TRUE(runs[2].style.bold);
  EXPECT_EQ(runs[3].text, "d");
  EXPECT_FALSE(runs[3].style.bold);
  EXPECT_EQ(runs[3].style.color, (Color{1, 1, 1, 0}));
  EXPECT_EQ(label.PlainText(), "abcd");
}

}  // namespace
