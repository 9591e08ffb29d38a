#pragma once
// InputField: a one-line text entry.
//
//   Text() / SetText(s)        the entered text; a change fires onValueChanged(text)
//   SetTextWithoutNotify(s)    the same, silently
//   contentType                Standard, IntegerNumber, DecimalNumber, Alphanumeric, or
//                              Password (shown as '*')
//   characterLimit             longest text in characters (0: no limit)
//   textComponent, placeholder the label showing the text (kept up to date) and the
//                              graphic shown while the text is empty
//   ActivateInputField()       takes the keyboard focus (a tap on the field does it too)
//   TypeText(s) / Backspace()  keyboard input while focused; characters the content
//                              type refuses are dropped
//   DeactivateInputField() / Submit()   ends the edit: onEndEdit(text) fires
//
// Limits and content rules apply to SetText too, so the text always obeys them.
// Losing the object (disabled, deactivated) while focused ends the edit.

#include <string>
#include <string_view>

#include "platform/core/event.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace engine {

enum class InputContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };

/// Whether the field is being edited: a clone is not.
class InputFieldState : public Selectable {
 protected:
  InputFieldState() = default;
  /// Copies the base only: a copy starts with the initial state.
  InputFieldState(const InputFieldState& other) : Selectable(other) {}
  bool focused_ = false;
};

class InputField : public InputFieldState, public IPointerClickHandler {
  ENGINE_COMPONENT(InputField)

 public:
  Ref<engine::Text> textComponent;
  Ref<Graphic> placeholder;
  InputContentType contentType = InputContentType::Standard;
  int characterLimit = 0;
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  InputField() = default;
  /// A copy starts without the focus.
  /// Clones the settings and the text; a clone is not focused (InputFieldState).
  InputField(const InputField& other) = default;

  const std::string& Text() const { return text_; }
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);
  bool IsFocused() const { return focused_; }
  /// Takes the focus when interactable; answers whether it has it.
  bool ActivateInputField();
  /// Ends the edit when focused: onEndEdit fires with the text.
  void DeactivateInputField();
  void Submit() { DeactivateInputField(); }
  /// Keyboard input: appends what the content type and the limit allow.
  void TypeText(std::string_view typed);
  /// Keyboard input: removes the last character.
  void Backspace();

  void OnPointerClick(const PointerEventData& event) override { ActivateInputField(); }
  void OnEnable() override { ShowText(); }
  void OnDisable() override { DeactivateInputField(); }

 private:
  /// The part of `text` this field accepts after `current`.
  std::string Accept(std::string_view current, std::string_view text) const;
  bool Store(std::string_view text);
  void ShowText();

  std::string text_;
};

}  // namespace engine
