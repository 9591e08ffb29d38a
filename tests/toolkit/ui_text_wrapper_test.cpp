/*
 * Checks a component that writes one string to many labels, plain and rich, held in two separate
 * lists. The lists are filled by a search when its object first becomes active, or by hand when
 * the search is off, so each test arranges labels and activation in a chosen order around that
 * moment. Text set too early is stored and written once the search has run.
 */
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "platform/ui/text.h"
#include "toolkit/ui/text_wrapper.h"

namespace toolkit {
namespace {

class TextWrapperTest : public ::testing::Test {
 protected:
  engine::Scene scene;
  engine::GameObject& root = scene.CreateGameObject("Version");
};

TEST_F(TextWrapperTest, DrivesEveryLabelFoundOnActiveObjectsBelowIt) {
  auto& own = root.AddComponent<engine::Text>();
  auto& shadow = scene.CreateGameObject("Shadow", &root.GetTransform()).AddComponent<engine::Text>();
  auto& rich = scene.CreateGameObject("Rich", &root.GetTransform()).AddComponent<engine::RichText>();
  engine::GameObject& hidden = scene.CreateGameObject("Hidden", &root.GetTransform());
  auto& hiddenLabel = hidden.AddComponent<engine::Text>();
  // Must happen before the wrapper is added, because the search runs then and passes over inactive
  // objects.
  hidden.SetActive(false);
  auto& wrapper = root.AddComponent<TextWrapper>();  // searches at creation

  auto& late = scene.CreateGameObject("Late", &root.GetTransform()).AddComponent<engine::Text>();
  wrapper.SetText("1.2.3");
  EXPECT_EQ(wrapper.Text(), "1.2.3");
  EXPECT_EQ(own.text, "1.2.3");
  EXPECT_EQ(shadow.text, "1.2.3");
  EXPECT_EQ(rich.text, "1.2.3");
  EXPECT_EQ(hiddenLabel.text, "") << "inactive at the search";
  EXPECT_EQ(late.text, "") << "added after the search";
  // The two plain labels, own and shadow, land in one list and the rich one in the other; hidden
  // and late are in neither.
  EXPECT_EQ(wrapper.uiTexts.size(), 2u);
  EXPECT_EQ(wrapper.tmTexts.size(), 1u);

  scene.DestroyImmediate(shadow.GetGameObject());
  wrapper.SetText("2");  // a destroyed label is skipped
  EXPECT_EQ(own.text, "2");
}

TEST_F(TextWrapperTest, WithoutAutoFindOnlyTheEditorSetLabelsAreWritten) {
  auto& picked = scene.CreateGameObject("Picked").AddComponent<engine::RichText>();
  auto& ignored = root.AddComponent<engine::Text>();
  // Adding the wrapper to an active object would search at once, before autoFind could be cleared.
  root.SetActive(false);
  auto& wrapper = root.AddComponent<TextWrapper>();
  wrapper.autoFind = false;
  wrapper.tmTexts.push_back(&picked);
  root.SetActive(true);
  wrapper.SetText("<b>x</b>");
  EXPECT_EQ(picked.text, "<b>x</b>");
  EXPECT_EQ(ignored.text, "");

  wrapper.tmTexts.clear();
  wrapper.SetText("kept");
  EXPECT_EQ(wrapper.Text(), "kept") << "no labels: the text is only stored";
}

TEST_F(TextWrapperTest, TextSetBeforeItsObjectFirstActivatesShowsOnceItDoes) {
  auto& label = root.AddComponent<engine::Text>();
  root.SetActive(false);
  auto& wrapper = root.AddComponent<TextWrapper>();
  // The object is still inactive, so no label is known yet and the string can only wait in the
  // wrapper.
  wrapper.SetText("5");
  EXPECT_EQ(label.text, "");
  root.SetActive(true);
  EXPECT_EQ(label.text, "5") << "the search at creation finds the label and writes the waiting text";
  EXPECT_EQ(wrapper.uiTexts.size(), 1u);
}

}  // namespace
}  // namespace toolkit
