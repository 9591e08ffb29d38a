/*
 * Keeps the labels above the characters from covering each other or the top of the screen, by
 * fading some of them out. Each LateUpdate projects the active labels to viewport boxes, sorts
 * them by priority and accepts them one by one. A label that collides with the top band or an
 * accepted box heads for alpha 0, the others for 1. The two member lists are cleared and refilled
 * each frame, so nothing but the alpha carries over.
 */
#include "ui/ui_overhead_layout.h"

#include <algorithm>
#include <vector>

#include "characters/character.h"
#include "core/core_controller.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace tilerush {
namespace {

using Box = UIOverheadLayout::Box;

/// Where the camera shows a label canvas, in viewport units; false when behind the camera.
bool Measure(const engine::Camera& camera, const engine::GameObject& ui, float share, Box& out,
             float& depth) {
  const engine::Transform& t = ui.GetTransform();
  const auto* rect = dynamic_cast<const engine::RectTransform*>(&t);
  const engine::Vector2 size = rect != nullptr ? rect->SizeDelta() : engine::Vector2{360.0f, 200.0f};
  const engine::Vector3 scale = t.LossyScale();
  const engine::Transform& eye = camera.GetTransform();
  const engine::Vector3 centre = camera.WorldToViewportPoint(t.Position());
  // A label rejected here is left out of the frame's contest: it blocks no other and keeps its
  // present alpha.
  if (centre.z <= 0.0f) return false;
  // The half extents are laid along the camera's own axes, as if the canvas faced it. With the
  // centre at x 0.5 and this point at 0.6, hw is 0.1 and the box spans 0.4 to 0.6.
  const engine::Vector3 right =
      camera.WorldToViewportPoint(t.Position() + eye.Right() * (size.x * scale.x * 0.5f * share));
  const engine::Vector3 up = camera.WorldToViewportPoint(t.Position() + eye.Up() * (size.y * scale.y * 0.5f));
  const float hw = std::fabs(right.x - centre.x), hh = std::fabs(up.y - centre.y);
  out = {centre.x - hw, centre.y - hh, centre.x + hw, centre.y + hh};
  depth = centre.z;
  return true;
}

}  // namespace

void UIOverheadLayout::Awake() {
  SetProcess(engine::Process::LateUpdate, true);
}

void UIOverheadLayout::LateUpdate() {
  const CoreController* race = core.Get();
  engine::Camera* camera = engine::Camera::Main(Scene());
  if (race == nullptr || camera == nullptr) return;
  std::vector<Label>& labels = labels_;
  labels.clear();
  for (const engine::Ref<Character>& ref : race->Characters()) {
    const Character* chara = ref.Get();
    engine::GameObject* ui = chara != nullptr ? chara->parentUI.Get() : nullptr;
    if (ui == nullptr || !ui->ActiveInHierarchy()) continue;
    auto* group = ui->GetComponent<engine::CanvasGroup>();
    if (group == nullptr) continue;
    Label label{group, {}, 0.0f, chara->isPlayer()};
    // A rival's count is a third of the canvas wide; the player's gauge fills it.
    if (!Measure(*camera, *ui, label.player ? 1.0f : 0.4f, label.box, label.depth)) continue;
    labels.push_back(label);
  }
  // The player's first, then the nearer rivals: the farther gives way.
  std::sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) {
    return a.player != b.player ? a.player : a.depth < b.depth;
  });
  // The visible viewport runs from 0 to 1; the band reaches beyond it so that labels partly off
  // screen still collide. A hudTop of 0.15 starts it at y 0.85.
  const Box hud{-1.0f, 1.0f - hudTop, 2.0f, 2.0f};
  std::vector<Box>& shown = shown_;
  shown.clear();
  const float step = fadeSpeed * Time().UnscaledDeltaTime();
  for (const Label& label : labels) {
    bool clear = true;
    // The player's label skips both tests, and being sorted first it claims its place before any
    // rival.
    if (!label.player) {
      clear = !label.box.Overlaps(hud);
      for (const Box& other : shown) clear = clear && !label.box.Overlaps(other);
    }
    // Only accepted boxes block later ones. If B overlaps A and C overlaps only B, B fades while A
    // and C stay.
    if (clear) shown.push_back(label.box);
    const float target = clear ? 1.0f : 0.0f;
    float& alpha = label.group->alpha;
    // The clamp stops at the target: 0.95 with a step of 0.1 gives 1, not 1.05. Unscaled time
    // keeps fades running while the race is frozen.
    alpha = alpha < target ? std::min(target, alpha + step) : std::max(target, alpha - step);
  }
}

}  // namespace tilerush
