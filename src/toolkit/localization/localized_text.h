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

class LocalizedText : public engine::Component {
  ENGINE_COMPONENT(LocalizedText)

 public:
  std::string key;
  engine::Ref<TextWrapper> text;

  LocalizedText() = default;

  void ChangeKey(std::string newKey);
  void ApplyLocalization();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SetText(std::string content);

 public:
  static constexpr auto Fields() {
    return engine::FieldsOf<LocalizedText>(engine::Designer<&LocalizedText::key>("key"),
                                           engine::Reference<&LocalizedText::text>("text"),
                                           engine::RunTime<&LocalizedText::listener_>("listener"));
  }

 protected:
  engine::ListenerHandle listener_;
};

}  // namespace toolkit
