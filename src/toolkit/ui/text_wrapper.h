#pragma once
// TextWrapper: one text property in front of any number of plain and rich-text
// labels, so game code never depends on which label kind a screen uses.
//
//   autoFind           find the labels by itself: every Text and RichText on this
//                      object and below it, on active objects, found once (at creation
//                      or at the first SetText, whichever comes first)
//   uiTexts, tmTexts   the plain and rich-text labels (editor-set, or found)
//   Text()             the last text set
//   SetText(s)         stores s and writes it into every rich-text label, then every
//                      plain label
//
// Labels added or activated after the search are not found. Labels destroyed since
// are skipped. With autoFind off and no labels the text is only stored. A text set
// while the wrapper's object is inactive and not yet searched waits for the search
// at creation, which then writes it: searching an inactive object would find nothing
// and lose its labels for good.

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/text.h"

namespace toolkit {

class TextWrapper : public engine::Component {
  ENGINE_COMPONENT(TextWrapper)

 public:
  bool autoFind = true;
  std::vector<engine::Ref<engine::Text>> uiTexts;
  std::vector<engine::Ref<engine::RichText>> tmTexts;
  bool autoFindDone = false;

  TextWrapper() = default;
  TextWrapper(const TextWrapper& other) = default;

  const std::string& Text() const { return text_; }
  void SetText(std::string text);

  void Awake() override;

 private:
  void FindLabels();
  void WriteLabels() const;
  std::string text_;
  bool writePending_ = false;
};

}  // namespace toolkit
