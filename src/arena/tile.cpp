#include "arena/tile.h"

#include "arena/blink_color.h"
#include "arena/zone.h"
#include "characters/character.h"
#include "platform/physics/collider.h"
#include "platform/render/render_registry.h"
#include "platform/time/time.h"

namespace tilerush {

namespace {
constexpr float kAnimatorOnSeconds = 1.0f;
}

Character* Tile::curChara() const {
  return curChara_.Get();
}

void Tile::SetupTile(const Zone& zone) {
  idZone_ = zone.idZone;
  neutral = CurrentColor();
}

void Tile::SetStartColor(const engine::Color& color) {
  WriteColor(color);
  neutral = color;
}

void Tile::SetSceneData(int32_t zoneId, const engine::Color& neutralColor) {
  idZone_ = zoneId;
  neutral = neutralColor;
}

bool Tile::CharaSetTile(Character* chara, bool specialAttack, float showDelay) {
  // A delay only serves the picture: a run nobody watches shows every change at once.
  if (showDelay > 0.0f && !engine::RenderRegistry::DrawnScene(Scene())) showDelay = 0.0f;
  if (chara == nullptr) {
    idChara_ = -1;
    curChara_.Reset();
    FlipTile(true, false, showDelay);
    SetColor(neutral, showDelay);
    ShowMark({});
    return true;
  }
  if (idChara_ == chara->idChara()) {
    if (specialAttack) FlipTile(false, true, showDelay);
    return false;
  }
  if (Character* previous = curChara_.Get(); previous != nullptr && useInGameplay) previous->LoseTile(*this);
  curChara_ = chara;
  idChara_ = chara->idChara();
  FlipTile(false, specialAttack, showDelay);
  SetColor(chara->colorChara().SecondColor, showDelay);
  ShowMark(chara->colorChara().tileMark);
  return true;
}

void Tile::ShowMark(const std::string& sprite) {
  engine::SpriteRenderer* m = mark.Get();
  if (m == nullptr) return;
  if (!sprite.empty()) m->sprite = sprite;
  m->GetGameObject().SetActive(!sprite.empty());
}

void Tile::ActivateAnimator(bool active) {
  SetAnimatorOn(active);
}

void Tile::FlipTile(bool unFlip, bool specialAttack, float showDelay) {
  SetAnimatorOn(true);
  if (engine::Animator* a = animator.Get())
    a->SetTrigger(specialAttack ? "FlipSpecial" : unFlip ? "UnFlip" : "Flip", showDelay);
  if (engine::RenderRegistry::DrawnScene(Scene())) {
    // The animator's second counts from the flip shown.
    timerDisableAnimator = kAnimatorOnSeconds + showDelay;
    needDisable = true;
  } else {
    // The second the animator stays on only serves the flip's picture: with nothing
    // drawing (a headless run) it ends at once, and the tile stays out of the frame list.
    timerDisableAnimator = 0.0f;
    needDisable = false;
    SetAnimatorOn(false);
  }
  RefreshProcess();
}

void Tile::SetColor(const engine::Color& color, float showDelay) {
  colorStart = CurrentColor();
  colorEnd = color;
  if (engine::RenderRegistry::DrawnScene(Scene())) {
    isSet = false;
    elapsedTime = -showDelay;  // the old colour holds until the change shows
  } else {
    // Nothing draws the change (a headless run): the end colour at once.
    isSet = true;
    elapsedTime = timeAnimColor;
    WriteColor(color);
  }
  RefreshProcess();
}

engine::Collider* Tile::MainCollider() const {
  if (collider_.ptr == nullptr)
    collider_.ptr = GetGameObject().GetComponentInChildren<engine::Collider>(true);
  return collider_.ptr;
}

void Tile::Awake() {
  std::vector<engine::Collider*> colliders;
  GetGameObject().GetComponentsInChildren(colliders, true);
  for (engine::Collider* c : colliders) c->SetOwner(this);
  collider_.ptr = colliders.empty() ? nullptr : colliders.front();
  // Flips are recorded by the animator: its room is made now, not on the first flip in play.
  if (engine::Animator* a = animator.Get()) a->ReserveRecord();
}

void Tile::OnEnable() {
  // No change runs when a tile (re)appears; one cut short still writes its end colour.
  elapsedTime = timeAnimColor;
  RefreshProcess();
}

void Tile::Update() {
  const float dt = Time().DeltaTime();
  if (needDisable) {
    if (timerDisableAnimator >= 0.0f) timerDisableAnimator -= dt;
    if (timerDisableAnimator <= 0.0f) {
      needDisable = false;
      SetAnimatorOn(false);
    }
  }
  if (elapsedTime < 0.0f) {
    elapsedTime += dt;  // a delayed change, not shown yet
  } else if (elapsedTime < timeAnimColor) {
    WriteColor(engine::Color::Lerp(colorStart, colorEnd,
                                   colorAnim.Evaluate(engine::Mathf::Clamp01(elapsedTime / timeAnimColor))));
    elapsedTime += dt;
  } else if (!isSet) {
    isSet = true;
    WriteColor(colorEnd);
  }
  RefreshProcess();
}

bool Tile::IsBusy() const {
  return needDisable || elapsedTime < timeAnimColor || !isSet;
}

void Tile::RefreshProcess() {
  const bool busy = IsBusy();
  if (busy != WantsProcess(engine::Process::Update)) SetProcess(engine::Process::Update, busy);
}

engine::Color Tile::CurrentColor() const {
  const engine::MeshRenderer* m = mesh.Get();
  return m != nullptr ? m->MaterialColor() : neutral;
}

void Tile::WriteColor(const engine::Color& color) {
  if (engine::MeshRenderer* m = mesh.Get()) m->SetMaterialColor(color);
}

void Tile::SetAnimatorOn(bool on) {
  if (engine::Animator* a = animator.Get()) a->SetEnabled(on);
}

void Tile::CaptureTemplateState() {
  templateCaptured_ = true;
  templateColor_ = CurrentColor();
  templateUseInGameplay_ = useInGameplay;
}

void Tile::BackToTemplateState() {
  if (!templateCaptured_) return;
  useInGameplay = templateUseInGameplay_;
  idChara_ = -1;
  curChara_.Reset();
  idZone_ = 0;
  needDisable = false;
  timerDisableAnimator = 0.0f;
  isSet = true;
  elapsedTime = timeAnimColor;
  if (BlinkColor* b = blinkColor.Get()) b->ActiveBlink(false, templateColor_, templateColor_, 0.0f, false);
  WriteColor(templateColor_);
  ShowMark({});
  neutral = templateColor_;
  colorStart = colorEnd = templateColor_;
  SetAnimatorOn(false);
  RefreshProcess();
}

void Tile::OnRelease() {
  BackToTemplateState();
}
void Tile::OnReset() {
  BackToTemplateState();
}

}  // namespace tilerush
