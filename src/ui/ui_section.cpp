/*
 * Writes one pip's number and flags, skipping parts that are not set, so a pip can use an
 * animator, marks or both.
 */
#include "ui/ui_section.h"

#include <string>

#include "platform/scene/game_object.h"

namespace tilerush {

void UISection::SetLevel(int64_t level) {
  if (engine::GameObject* cont = levelCont.Get()) cont->SetActive(true);
  if (toolkit::TextWrapper* text = levelTxt.Get()) text->SetText(std::to_string(level));
}

// The flags are independent: a current section just completed has both marks on.
void UISection::Refresh(bool current, bool complete) {
  if (engine::Animator* a = anim.Get()) {
    a->SetBool("Current", current);
    a->SetBool("Complete", complete);
  }
  if (engine::GameObject* mark = completeMark.Get()) mark->SetActive(complete);
  if (engine::GameObject* mark = currentMark.Get()) mark->SetActive(current);
}

}  // namespace tilerush
