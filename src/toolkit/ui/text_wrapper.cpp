/*
 * Keeps one text and copies it into labels that are searched for at most once. SetText and Awake
 * both go through that search before writing, so either may come first.
 */
#include "toolkit/ui/text_wrapper.h"

#include "platform/scene/game_object.h"

namespace toolkit {

void TextWrapper::Awake() {
  FindLabels();
  // Without a waiting text the labels keep what they show; writing text_ regardless would blank
  // them before any SetText.
  if (writePending_) WriteLabels();
  writePending_ = false;
}

void TextWrapper::FindLabels() {
  // With autoFind on, the search replaces whatever the two lists held.
  if (!autoFind || autoFindDone) return;
  std::vector<engine::Text*> plain;
  std::vector<engine::RichText*> rich;
  GetGameObject().GetComponentsInChildren(plain, false);
  GetGameObject().GetComponentsInChildren(rich, false);
  uiTexts.assign(plain.begin(), plain.end());
  tmTexts.assign(rich.begin(), rich.end());
  autoFindDone = true;
}

void TextWrapper::SetText(std::string text) {
  text_ = std::move(text);
  if (autoFind && !autoFindDone && !GetGameObject().ActiveInHierarchy()) {
    writePending_ = true;
    return;
  }
  FindLabels();
  WriteLabels();
}

void TextWrapper::WriteLabels() const {
  for (const auto& label : tmTexts)
    if (engine::RichText* l = label.Get()) l->text = text_;
  for (const auto& label : uiTexts)
    if (engine::Text* l = label.Get()) l->text = text_;
}

}  // namespace toolkit
