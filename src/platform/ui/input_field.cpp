/*
 * Filters text character by character and keeps the stored text, its label and its placeholder in
 * step. Replacement text is filtered from an empty start, typed text as a continuation of what is
 * stored; a change is then stored, shown and, unless made silently, announced, so listeners find
 * the label up to date. Typing and deleting work only while the field is focused.
 */
#include "platform/ui/input_field.h"

#include <algorithm>

namespace engine {
namespace {

/// Length in bytes of the UTF-8 sequence starting with `lead` (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  // Bytes from 0xF8 up begin no valid sequence and fall through to here, where they count as one
  // stray byte.
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

size_t CountCharacters(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += SequenceLength(static_cast<unsigned char>(s[i]))) ++n;
  return n;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsAsciiAlnum(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string InputField::Accept(std::string_view current, std::string_view text) const {
  std::string out(current);
  size_t count = CountCharacters(out);
  for (size_t i = 0; i < text.size();) {
    // A sequence cut off at the end of the text is clipped to the bytes that are left.
    const size_t len = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
    const std::string_view ch = text.substr(i, len);
    i += len;
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
    const char c = ch[0];
    bool ok = true;
    switch (contentType) {
      case InputContentType::IntegerNumber:
        // The test is on what was accepted so far, not on the place in the input: typing "a-5"
        // into an empty field drops the letter and still takes the minus, giving "-5".
        ok = IsDigit(c) || (c == '-' && out.empty());
        break;
      case InputContentType::DecimalNumber:
        ok = IsDigit(c) || (c == '-' && out.empty()) || (c == '.' && out.find('.') == std::string::npos);
        break;
      case InputContentType::Alphanumeric:
        ok = len == 1 && IsAsciiAlnum(c);
        break;
      case InputContentType::Standard:
      case InputContentType::Password:
        // One line: control characters (line breaks, tabs) are not text here.
        ok = static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
        break;
    }
    // Refused characters do not use up the limit: "1a23" in an integer field limited to 3 gives
    // "123".
    if (!ok) continue;
    out += ch;
    ++count;
  }
  return out;
}

bool InputField::Store(std::string_view text) {
  std::string accepted = Accept({}, text);
  // Compared after filtering, so setting "12x" on an integer field that holds "12" is no change
  // and fires nothing.
  if (accepted == text_) return false;
  text_ = std::move(accepted);
  ShowText();
  return true;
}

void InputField::SetText(std::string_view text) {
  if (Store(text)) onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
  Store(text);
}

bool InputField::ActivateInputField() {
  if (!IsInteractable()) return false;
  focused_ = true;
  return true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that ends the edit again returns early and onEndEdit
  // does not fire twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::TypeText(std::string_view typed) {
  if (!focused_) return;
  std::string next = Accept(text_, typed);
  if (next == text_) return;
  text_ = std::move(next);
  ShowText();
  onValueChanged.Invoke(text_);
}

void InputField::Backspace() {
  if (!focused_ || text_.empty()) return;
  size_t start = text_.size() - 1;
  // Step back over UTF-8 continuation bytes to the start of the last character.
  while (start > 0 && (static_cast<unsigned char>(text_[start]) & 0xC0) == 0x80) --start;
  text_.erase(start);
  ShowText();
  onValueChanged.Invoke(text_);
}

void InputField::ShowText() {
  if (engine::Text* label = textComponent.Get())
    label->text =
        contentType == InputContentType::Password ? std::string(CountCharacters(text_), '*') : text_;
  if (Graphic* g = placeholder.Get()) g->SetEnabled(text_.empty());
}

}  // namespace engine
