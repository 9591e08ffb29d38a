/*
 * Finds the canvas an object belongs to by walking up its parents, and fits screen-space root
 * canvases to the screen. OnEnable adds a canvas to the registry and OnDisable removes it;
 * SetScreenSize refreshes the registered canvases, and EnabledCanvases filters them by scene.
 * Whether a canvas is a root is worked out anew on each query, so it follows changes in the
 * hierarchy.
 */
#include "platform/ui/canvas.h"

#include <cmath>
#include <string>

#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/ui/rect_transform.h"

namespace engine {
namespace {

// One device, one screen; canvases of every scene read it.
Vector2 screenSize{1080.0f, 1920.0f};
// Enabled canvases in enabling order; dead entries are dropped as they are met. The
// thread's: its scenes are told apart by the callers (one scene runs on one thread).
std::vector<Ref<Canvas>>& Registry() {
  static thread_local std::vector<Ref<Canvas>> registry;
  return registry;
}

// Starts at the parent object, because CanvasOf also accepts a canvas on the object it is given
// and would return this one.
Canvas* ParentCanvas(const Canvas& canvas) {
  const GameObject* parent = canvas.GetGameObject().ParentObject();
  return parent != nullptr ? CanvasOf(*parent) : nullptr;
}

}  // namespace

// A disabled canvas is passed over, so elements under it belong to the next enabled canvas further
// up.
Canvas* CanvasOf(const GameObject& object) {
  for (const GameObject* go = &object; go != nullptr; go = go->ParentObject())
    if (Canvas* c = go->GetComponent<Canvas>(); c != nullptr && c->Enabled()) return c;
  return nullptr;
}

bool Canvas::IsRootCanvas() const {
  return ParentCanvas(*this) == nullptr;
}

const Canvas& Canvas::RootCanvas() const {
  const Canvas* c = this;
  while (const Canvas* parent = ParentCanvas(*c)) c = parent;
  return *c;
}

int Canvas::EffectiveSortingOrder() const {
  if (overrideSorting) return sortingOrder;
  const Canvas* parent = ParentCanvas(*this);
  // Recursion stops at the first canvas that overrides, or at the root. Under a root of order 5, a
  // nested canvas set to 9 yields 5, or 9 once it overrides.
  return parent != nullptr ? parent->EffectiveSortingOrder() : sortingOrder;
}

RectTransform* Canvas::Rect() const {
  return ComponentCast<RectTransform>(&GetTransform());
}

float Canvas::ComputeScale() const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  // Blend in log space so that width and height weigh alike at a match of 0.5.
  const float match = Mathf::Clamp01(matchWidthOrHeight);
  // With a 1080 x 1920 reference and a 2160 x 1920 screen the logs are 1 and 0: match 0 gives a
  // scale of 2, match 1 gives 1, and 0.5 gives about 1.41.
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, match));
}

float Canvas::ScaleFactor() const {
  if (renderMode != CanvasRenderMode::ScreenSpaceOverlay || !IsRootCanvas()) return 1.0f;
  return ComputeScale();
}

void Canvas::Refresh() {
  if (renderMode != CanvasRenderMode::ScreenSpaceOverlay || !IsRootCanvas()) return;
  RectTransform* rect = Rect();
  if (rect == nullptr) return;
  if (scaleMode == CanvasScaleMode::ConstantPixelSize && scaleFactor <= 0.0f)
    Log::Error("Canvas scale factor must be positive; 1 is used", this);
  if (scaleMode == CanvasScaleMode::ScaleWithScreenSize &&
      (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f))
    Log::Error("Canvas reference resolution must be positive; a scale of 1 is used", this);
  const float scale = ComputeScale();
  rect->SetLocalRotation(Quaternion::Identity());
  rect->SetLocalScale({scale, scale, 1.0f});
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetPivot({0.5f, 0.5f});
  // Size times scale must equal the screen: 2160 x 3840 at scale 2 gives a rect of 1080 x 1920
  // units. With corner anchors and a centred pivot, half the screen as position puts the rect's
  // lower-left corner at the origin.
  rect->SetSizeDelta(screenSize / scale);
  rect->SetAnchoredPosition(screenSize * 0.5f);
}

Vector2 Canvas::ScreenSize() {
  return screenSize;
}

void Canvas::SetScreenSize(Vector2 size) {
  // Written as negated comparisons so that NaN is refused too; the old size then stays in force.
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) {
    Log::Error("Screen size must be positive, got " + std::to_string(size.x) + " x " +
               std::to_string(size.y));
    return;
  }
  screenSize = size;
  auto& registry = Registry();
  std::erase_if(registry, [](const Ref<Canvas>& c) { return !c; });
  // Refreshing re-lays children, which is not allowed to add canvases: a copy is safe anyway.
  const std::vector<Ref<Canvas>> copy = registry;
  for (const Ref<Canvas>& c : copy)
    if (c) c->Refresh();
}

void Canvas::EnabledCanvases(const engine::Scene& scene, std::vector<Canvas*>& out) {
  auto& registry = Registry();
  // Must come before the loop, which dereferences each entry without checking it.
  std::erase_if(registry, [](const Ref<Canvas>& c) { return !c; });
  for (const Ref<Canvas>& c : registry)
    if (&c->Scene() == &scene) out.push_back(c.Get());
}

void Canvas::Awake() {
  if (Rect() == nullptr) Log::Error("A Canvas needs a RectTransform; create its object with one", this);
}

void Canvas::OnEnable() {
  // Appending means that a canvas disabled and enabled again moves to the end of the order.
  Registry().emplace_back(this);
  Refresh();
}

void Canvas::OnDisable() {
  auto& registry = Registry();
  std::erase_if(registry, [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

}  // namespace engine
