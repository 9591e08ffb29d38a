/*
 * Places an element's rect over a world point or object once at Start, then on each Update while
 * the component is registered for that pass. SetProcess starts and stops those calls, so after
 * Start writing keepAligned alone changes nothing.
 */
#include "toolkit/ui/ui_align_to_world.h"

#include "platform/ui/rect_transform.h"
#include "toolkit/ui/ui_utils.h"

namespace toolkit {
namespace {

engine::RectTransform* OwnRect(const engine::Component& c) {
  return dynamic_cast<engine::RectTransform*>(&c.GetTransform());
}

}  // namespace

void UIAlignToWorldPosition::AlignNow() {
  if (engine::RectTransform* rect = OwnRect(*this)) UIUtils::AlignToWorldPosition(targetPosition, *rect);
}

void UIAlignToWorldPosition::SetKeepAligned(bool keep) {
  keepAligned = keep;
  SetProcess(engine::Process::Update, keep);
}

void UIAlignToWorldPosition::Start() {
  AlignNow();
  // A SetKeepAligned call made before Start still counts, because its choice is held in the field.
  SetProcess(engine::Process::Update, keepAligned);
}

void UIAlignToWorldTarget::Align() {
  const engine::Transform* t = target.Get();
  engine::RectTransform* rect = OwnRect(*this);
  if (t != nullptr && rect != nullptr) UIUtils::AlignToWorldObject(*t, *rect);
}

void UIAlignToWorldTarget::SetKeepAligned(bool keep) {
  keepAligned = keep;
  SetProcess(engine::Process::Update, keep);
}

void UIAlignToWorldTarget::Start() {
  Align();
  SetProcess(engine::Process::Update, keepAligned);
}

void UIAlignToWorldTarget::Update() {
  if (!target) {
    // Nothing to follow any more: stop asking until a new target is set.
    SetProcess(engine::Process::Update, false);
    // keepAligned keeps its value; SetKeepAligned(true) puts the component back in the pass.
    return;
  }
  Align();
}

}  // namespace toolkit
