#pragma once
// The game's definitions: one CoreDef for the whole game and the records it holds.
//
//   CoreDef             character, player and AI rules, the palette, flow timings, coins,
//                       the tile template and the progression (levels and sections)
//   CharaDef            rules shared by every character (stun, special attack)
//   PlayerDef, AiDef    the player's and the AI characters' templates and movement
//   AiCurve             which AI step (aiSteps) plays each level index: the difficulty curve
//   EasingDef           how a losing streak at one level eases its retries
//   ReviveDef           what a revive gives the player back in the race
//   ColorChara          one palette entry: body material, highlight, owned-tile colour
//   CoreCurrenciesDef   the coin multiplier
//   ScoreDef            the points of a run
//   MetaDef             the app controller's (empty) definitions asset
//
// The defaults below are what a new record holds; data/core/core_def.json sets the
// designers' values (see src/content/). Templates are engine templates referenced by
// handle: the content loader fills the ones it builds (tile, sections) and the
// character content fills the player, AI and effect templates.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/progression_def.h"
#include "platform/core/ref.h"
#include "platform/physics/layer_matrix.h"
#include "platform/render/material.h"
#include "toolkit/animation/animation_curve.h"

namespace toolkit {
class FX;
}

namespace tilerush {

class Player;
class AI;
class Tile;

struct CharaDef {
  bool canLoseTileIfBridgeComplete = false;
  bool canOverthrow = false;
  float stunDuration = 0.0f;
  float timeInvuStun = 0.0f;
  engine::Ref<toolkit::FX> prefabStunFX;
  bool specialAttackActive = true;
  float pointsPerSec = 0.1f;
  float pointsPerTile = 0.1f;
  float pointsMax = 1.0f;
  float minRadius = 1.0f;
  float maxRadius = 4.0f;
  float growSpeed = 1.0f;
  float pointsPerSecAttack = 0.5f;
  float maxRadiusForceAttack = 4.0f;
  float timeBetweenWaveWin = 2.0f;
  // The guard against launch taps (0: no guard). A tap launches a wave even with no
  // charge, and its stun ignores invulnerability: tapping keeps a rival stunned.
  float minChargeToLaunch = 0.0f;  ///< charge ratio a launch needs (forced waves excepted)
  float launchCooldown = 0.0f;     ///< seconds after a wave ends before the next launch
};

struct PlayerDef {
  engine::Ref<Player> prefabPlayer;
  float maxMoveSpeed = 7.0f;
  toolkit::AnimationCurve moveSpeedCurve;
  bool blink = false;
};

struct AiDef {
  engine::Ref<AI> prefabAI;
  float maxMoveSpeed = 7.0f;
  toolkit::AnimationCurve moveSpeedCurve;
  float minRatioInputAI = 0.2f;
  float minDistForMinRatioInputAI = 1.0f;
  float maxRatioInputAI = 1.0f;
  float maxDistForMaxRatioInputAI = 7.0f;
  float minDistBestTile = 2.0f;
  float minDistTargetTileDone = 0.3f;
  float repathDelay = 0.0f;
  float maxRandomPosTileTarget = 0.0f;
  float distRaycastForward = 0.5f;
  // How well the AI plays; the defaults are the classic opponent.
  float reactionDelay = 0.0f;     ///< seconds an idle AI waits before taking a new tile target
  float nearTileShare = 0.0f;     ///< share of tile choices going to the nearest eligible tile
                                  ///< (the others are drawn at random among the eligible ones)
  bool useSpecialAttack = false;  ///< launches waves of its own in the race
  float attackMinCharge = 1.0f;   ///< charge ratio from which it launches
  float attackReach = 1.0f;       ///< ... when a rival stands within this share of the wave's radius
                                  ///< (at full charge it launches whatever is in reach)
};

struct ColorChara {
  engine::Material material;                          ///< the body; its colour is the character's base colour
  engine::Color hightLight = engine::Color::Clear();  ///< what blinks alternate with
  engine::Color SecondColor = engine::Color::Clear();  ///< owned tiles, waves, the player's arrow
  /// The sprite marking owned tiles so they read without colour (colour-blind palette); "" none.
  std::string tileMark;

  bool operator==(const ColorChara&) const = default;
};

struct CoreCurrenciesDef {
  int32_t currencyMultiplier = 0;
};

/// The difficulty curve: the AI step of each level index. Levels past the list go on
/// with its tail (from `repeatFrom`) over and over, so the tail's breathers come back;
/// each time round the tail plays `risePerRepeat` steps higher than the time before
/// (rounded down), until its highest step is `topStep`: from then on it repeats as it
/// stands, breathers and all.
struct AiCurve {
  std::vector<int32_t> steps;  ///< per level index, from 0: an index into CoreDef::aiSteps
  int32_t repeatFrom = 0;
  float risePerRepeat = 0.0f;
  int32_t topStep = 0;  ///< the highest step a rise may reach (the reader: the last of aiSteps)

  /// The step of `levelIdx`; -1 when the curve is empty (a negative index gets the first).
  int32_t StepFor(int64_t levelIdx) const;
};

/// The easing of a losing streak: the retries of a level after losses in a row there
/// play easier AI steps and may draw another section; a win (or another level) ends
/// the streak.
struct EasingDef {
  /// AI steps lower for the retry after 1, 2, 3 ... losses in a row (the last entry
  /// holds for longer streaks; none: no step lower). Never below the first step.
  std::vector<int32_t> stepsDown;
  /// From this many losses in a row, each retry draws another section (0: the same
  /// level is replayed, as the progression says).
  int32_t newSectionFrom = 0;

  /// Steps lower after `losses` losses in a row.
  int32_t StepsDownAfter(int32_t losses) const;
  /// Whether a retry after `losses` losses in a row plays anything else than the first try.
  bool Eases(int32_t losses) const { return StepsDownAfter(losses) > 0 || DrawsAnew(losses); }
  bool DrawsAnew(int32_t losses) const { return newSectionFrom > 0 && losses >= newSectionFrom; }
};

/// What a revive gives: the player comes back where it fell, holding at least a share
/// of its zone's tile need (at 1 its door opens at once), shielded from stuns for a
/// while, with some charge for its wave, while the rivals stand still for a moment.
struct ReviveDef {
  float tileShare = 0.0f;       ///< share of the zone's need it holds at least (0-1)
  float shieldTime = 0.0f;      ///< seconds during which neither contact nor a wave stuns it
  float charge = 0.0f;          ///< the wave's charge ratio it comes back with (0-1)
  float holdRivalsTime = 0.0f;  ///< seconds the rivals still racing stand where they are
  /// Arriving late in a zone whose doors are all held, it takes the door of the rival
  /// furthest behind (Zone), so that it can still finish; otherwise it waits for one.
  bool takeDoor = false;
};

/// What the player's run scores (ScoreRules); every rule at 0 scores nothing.
struct ScoreDef {
  int32_t pointsPerTile = 0;  ///< each tile the player takes from the floor or a rival
  int32_t pointsPerStun = 0;  ///< each rival the player stuns, by contact or wave
  /// Going through a zone's door as the 1st, 2nd ... character (the last zone's door
  /// is the finish); places past the list score nothing.
  std::vector<int32_t> pointsByPlace;
};

class CoreDef {
 public:
  bool forceStunAI = false;
  CharaDef charaDef;
  PlayerDef playerDef;
  AiDef ai;
  /// The AI of each difficulty step: `ai` with some values of its own (templates stay `ai`'s).
  std::vector<AiDef> aiSteps;
  AiCurve aiCurve;
  EasingDef easing;
  ReviveDef revive;
  engine::Ref<Tile> prefabTile;
  std::vector<ColorChara> listColorCharacter;
  /// The colour-blind mode's palette (distinct under deuteranopia and protanopia too); may be empty.
  std::vector<ColorChara> listColorCharacterColorBlind;
  /// The name of the player's colour in both palettes: the player keeps it from level to
  /// level; empty: drawn like the rivals'.
  std::string playerColor;
  engine::LayerMask layersNavMesh;
  float sectionEndingDuration = 0.5f;
  float sectionTransitionDuration = 1.0f;
  float maxReviveDuration = 5.0f;
  CoreCurrenciesDef currencies;
  ScoreDef score;

  /// The progression asset. Throws ConfigurationError when none was given.
  const ProgressionDef& GetProgression() const;
  ProgressionDef& GetProgression();
  void SetProgression(std::shared_ptr<ProgressionDef> p) { progression = std::move(p); }
  bool HasProgression() const { return progression != nullptr; }

  /// The level definition that covers `index`: the entries of `levels` cover
  /// consecutive runs of `levelCount` indices in list order; past the end the last
  /// entry repeats, a negative index gets the first. Throws ConfigurationError for an
  /// empty list or without a progression.
  const LevelDef& GetLevel(int64_t index) const;

  bool showHumanHand = false;

  /// The AI step of a level after `losses` losses in a row there: its step along
  /// `aiCurve`, eased by `easing`; -1 without a curve.
  int32_t AiStepFor(int64_t levelIdx, int32_t losses = 0) const;
  /// The AI rules of that step of `aiSteps`, or `ai` without a curve (a step out of
  /// range, which the loader refuses, also gives `ai`).
  const AiDef& AiFor(int64_t levelIdx, int32_t losses = 0) const;

 private:
  std::shared_ptr<ProgressionDef> progression;
};

/// The app controller's definitions asset: it holds nothing.
struct MetaDef {};

}  // namespace tilerush
