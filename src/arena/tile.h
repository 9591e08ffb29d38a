#pragma once
// Tile: one floor cell of a zone. It remembers its owner, shows the owner's
// colour through a short colour change, flips on every change of hands, and
// carries a BlinkColor for the highlight blink.
//
//   SetupTile(zone)                  the grid made it: zone id, neutral colour = current colour
//   SetStartColor(color)             a decorative tile's colour, at once, as its neutral colour
//   CharaSetTile(chara, special)     give it to `chara` (nullptr clears it); true when it changed
//   CharaSetTile(chara, special, d)  the same, its flip and colour change shown `d` seconds
//                                    later (a wave's ring reaching it, a bridge filling in
//                                    turn); only where the scene is drawn
//   ActivateAnimator(active)         switch the flip animator on or off
//   idZone(), idChara(), curChara()  the zone it belongs to and its owner (-1 / empty: none)
//
// Owners are compared by id, never by reference. The tile accepts every change it
// is asked for; who may take which tile is its callers' business.
//
// Cost: a tile is in the per-frame list only while a colour change runs, its end
// colour is still to be written, or the animator waits to be switched off (one
// second after a flip). An idle tile costs nothing per frame. Until something draws
// the scene (a headless run) a colour change writes its end colour at once, and a flip
// switches the animator off again as soon as its trigger is fired.
//
// Pooling: when the template is built, CaptureTemplateState() records its colour
// and flags; a clone taken from (or returned to) its pool goes back to them, so
// SetupTile records the template's colour as the neutral one again.

#include <cstdint>

#include "base/core_behaviour.h"
#include "platform/animation/animator.h"
#include "platform/math/color.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"
#include "toolkit/animation/animation_curve.h"
#include "toolkit/pooling/pooled_object_listener.h"

namespace tilerush {

class BlinkColor;
class Character;
class Zone;

class Tile : public CoreBehaviour, public toolkit::PooledObjectListener {
  ENGINE_COMPONENT(Tile)

 public:
  Tile() = default;
  Tile(const Tile& other) = default;

  // Editor-set.
  bool useInGameplay = true;               ///< counts in play (only such tiles are taken by contact)
  engine::Ref<engine::MeshRenderer> mesh;  ///< the visible mesh (a child); its colour is the tile's
  engine::Ref<engine::Animator> animator;  ///< plays "Flip", "FlipSpecial", "UnFlip"
  float timeAnimColor = 0.5f;              ///< duration of a colour change, seconds
  toolkit::AnimationCurve colorAnim;       ///< elapsed / timeAnimColor -> interpolation factor
  engine::Ref<BlinkColor> blinkColor;
  /// Shows the owner's tile mark (ColorChara::tileMark) so owners read without colour;
  /// may be missing. Hidden while the tile is neutral or its owner has no mark.
  engine::Ref<engine::SpriteRenderer> mark;

  /// Called by the grid right after the tile was made active.
  void SetupTile(const Zone& zone);
  /// Writes `color` at once and makes it the neutral colour (decorative tiles).
  void SetStartColor(const engine::Color& color);
  /// Gives the tile to `chara`, or clears it when `chara` is nullptr. Returns whether
  /// the owner changed (clearing always counts as a change). The change of hands is at
  /// once; with `showDelay` seconds its flip and colour change show that much later.
  bool CharaSetTile(Character* chara, bool specialAttack, float showDelay = 0.0f);
  void ActivateAnimator(bool active);

  int32_t idZone() const { return idZone_; }
  int32_t idChara() const { return idChara_; }
  Character* curChara() const;
  const engine::Color& Neutral() const { return neutral; }
  /// True while the tile needs frames (colour change, end colour, animator timer).
  bool IsBusy() const;
  /// The tile's own collider (the first on it or below), named at Awake or looked up
  /// at the first call; nullptr when it has none.
  engine::Collider* MainCollider() const;

  /// Scene data of a tile placed by hand rather than by a grid (a door's bridge).
  void SetSceneData(int32_t zoneId, const engine::Color& neutralColor);
  /// Records the template's colour and flags, restored whenever a clone is reused.
  void CaptureTemplateState();

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnRelease() override;
  void OnReset() override;

 private:
  void FlipTile(bool unFlip, bool specialAttack, float showDelay = 0.0f);
  void SetColor(const engine::Color& color, float showDelay = 0.0f);
  void ShowMark(const std::string& sprite);
  engine::Color CurrentColor() const;
  void WriteColor(const engine::Color& color);
  void SetAnimatorOn(bool on);
  void RefreshProcess();
  void BackToTemplateState();

  int32_t idZone_ = 0;
  int32_t idChara_ = -1;
  engine::Ref<Character> curChara_;
  engine::Color neutral = engine::Color::Clear();
  float elapsedTime = 0.0f;
  engine::Color colorStart = engine::Color::Clear();
  engine::Color colorEnd = engine::Color::Clear();
  bool isSet = true;
  bool needDisable = false;
  float timerDisableAnimator = 0.0f;

  bool templateCaptured_ = false;
  /// Not copied: a clone names its own at Awake.
  struct OwnCollider {
    engine::Collider* ptr = nullptr;
    OwnCollider() = default;
    OwnCollider(const OwnCollider&) {}
    OwnCollider& operator=(const OwnCollider&) { return *this; }
  };
  mutable OwnCollider collider_;
  engine::Color templateColor_ = engine::Color::White();
  bool templateUseInGameplay_ = true;
};

}  // namespace tilerush
