#pragma once
// LocalizedText: binds the TextWrapper on its object to a text key and rewrites it
// whenever the language changes.
//
//   key              the text key; empty gives an empty text
//   text             the TextWrapper written to (unset: the one on this object, at creation)
//   ChangeKey(k)     sets the key and shows it at once
//   ApplyLocalization()
//
// Its first frame shows the current language and joins the manager's OnLangChanged
// (a LocalizationManager must exist by then; without one the text reads "#####" and
// an error says why). It leaves that event when destroyed.

#include <string>

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "toolkit/ui/text_wrapper.h"

namespace toolkit {

/// Its listener on the language: a clone listens for itself.
class LocalizedTextState : public engine::Component {
 protected:
  LocalizedTextState() = default;
  /// Copies the base only: a copy starts with the initial state.
  LocalizedTextState(const LocalizedTextState& other) : engine::Component(other) {}

  engine::ListenerHandle listener_;
};

class LocalizedText : public LocalizedTextState {
  ENGINE_COMPONENT(LocalizedText)

 public:
  std::string key;
  engine::Ref<TextWrapper> text;

  LocalizedText() = default;
  /// A clone joins the language event at its own first frame.
  LocalizedText(const LocalizedText& other) = default;

  void ChangeKey(std::string newKey);
  void ApplyLocalization();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SetText(std::string content);
};

}  // namespace toolkit
