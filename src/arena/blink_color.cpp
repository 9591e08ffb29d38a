/*
 * Swings a renderer's colour between two ends by moving a time value up and down. ActiveBlink sets
 * the colours and the phase, and joins or leaves the render registry. FollowPicture, OnEnable and
 * ActiveBlink turn the per-frame Update on only for an active blink in a drawn scene, and Update
 * paints before it advances the phase.
 */
#include "arena/blink_color.h"

#include "platform/scene/game_object.h"
#include "platform/time/time.h"

namespace tilerush {

// Looked up on first use and cached, hence the const_cast, so it works even before Awake. It
// returns null when the object has no renderer, which callers test for.
engine::Renderer* BlinkColor::Mesh() const {
  if (engine::Renderer* r = mesh.Get()) return r;
  const_cast<BlinkColor*>(this)->mesh = GetGameObject().GetComponent<engine::Renderer>();
  return mesh.Get();
}

void BlinkColor::Awake() {
  Mesh();
}

void BlinkColor::ActiveBlink(bool active, const engine::Color& colorChara, const engine::Color& colorB,
                             float elapsedTime, bool blink) {
  isActive_ = active;
  colorStart = colorChara;
  colorEnd = colorB;
  elapsedTime_ = elapsedTime;
  if (engine::Renderer* r = Mesh()) r->SetMaterialColor(colorChara);
  blink_ = blink;
  // An active blink waits in the registry for the first drawn frame; only a drawn
  // one swings.
  engine::RenderRegistry& registry = engine::RenderRegistry::Of(Scene());
  if (active && IsActiveAndEnabled())
    registry.Join(*this);
  else
    registry.Leave(*this);
  SetProcess(engine::Process::Update, active && registry.Drawn());
}

// isActive_ and the phase survive a disable, so the blink resumes where it stopped.
void BlinkColor::OnEnable() {
  if (!isActive_) return;
  engine::RenderRegistry& registry = engine::RenderRegistry::Of(Scene());
  registry.Join(*this);
  SetProcess(engine::Process::Update, registry.Drawn());
}

void BlinkColor::OnDisable() {
  if (engine::RenderRegistry* registry = engine::RenderRegistry::Find(Scene())) registry->Leave(*this);
}

void BlinkColor::FollowPicture(bool drawn) {
  SetProcess(engine::Process::Update, drawn && isActive_);
}

void BlinkColor::Update() {
  if (!isActive_) {
    SetProcess(engine::Process::Update, false);
    return;
  }
  const float dt = Time().DeltaTime();
  // With timeAnimColor 0.5 and frames of 0.2 s, elapsedTime_ runs 0, 0.2, 0.4, 0.6; the clamp
  // shows 0.6 as the full end colour. A duration of zero goes straight to the end instead of
  // dividing by zero.
  const float factor = timeAnimColor > 0.0f ? engine::Mathf::Clamp01(elapsedTime_ / timeAnimColor) : 1.0f;
  if (engine::Renderer* r = Mesh())
    r->SetMaterialColor(engine::Color::Lerp(colorStart, colorEnd, colorAnim.Evaluate(factor)));
  // One test per frame: a turning point spends its frame turning.
  if (elapsedTime_ < timeAnimColor && blink_)
    elapsedTime_ += dt;
  else if (elapsedTime_ >= timeAnimColor && blink_)
    blink_ = false;
  else if (elapsedTime_ > 0.0f && !blink_)
    elapsedTime_ -= dt;
  else if (elapsedTime_ <= 0.0f && !blink_)
    blink_ = true;
}

}  // namespace tilerush
