#pragma once
// What the character files say: the player's and the AI characters' templates and
// the effects they play (data/characters/player.json, ai.json, effects.json).
//
// A character is a capsule body on its own physics layer (12 + its id, given when it
// is created) with a wider contact trigger, a walker, a special attack with its aim
// circle, an overhead interface (tile counter, need, icon, title) and, for the
// player, a joystick and a door arrow. Every value has a default, so that a file
// only says what differs; a desc built in code is a complete character too.

#include <string>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/physics/layer_matrix.h"

namespace tilerush::content {

/// The triggers every character's animator has (and a figure's channels may follow).
inline constexpr const char* kCharacterTriggers[] = {"Die", "Win", "LevelUp", "Stun", "NoStun", "Revive"};
/// The figure a character is drawn as when its file names none (characters/figures.json).
inline constexpr const char* kDefaultFigure = "runner";

struct BodyDesc {
  float radius = 0.35f;                          ///< the capsule that collides
  float height = 1.6f;                           ///< full height, standing on the character's origin
  float contactRadius = 0.45f;                   ///< the trigger that meets tiles and rivals
  engine::Color color = engine::Color::White();  ///< before the palette colour is given
  std::string figure = kDefaultFigure;           ///< how it is drawn (characters/figures.json)
};

struct OverheadDesc {
  float height = 2.3f;  ///< above the character's origin
  float scale = 0.01f;  ///< world units per canvas unit
  std::string good = "icon_enough";
  std::string notEnough = "icon_not_enough";
  std::string counterFormat;  ///< empty: plain digits
  float counterIncDuration = 0.15f;
  int fontSize = 64;
  float outlineWidth = 6.0f;  ///< the dark rim that keeps the white digits readable over the arena
};

struct JoystickDesc {
  float maxScreenRatio = 0.12f;
  float deadZoneRatio = 0.02f;
  float outsideDeadZoneRatio = 0.15f;
};

struct ArrowDesc {
  float distance = 1.0f;  ///< in front of the character's centre
  engine::Vector3 size{0.35f, 0.02f, 0.6f};
};

struct PowerParticleDesc {
  float size = 0.12f;
  float rateOverTime = 8.0f;
  float lifetime = 0.6f;
};

struct CharacterDesc {
  std::string name;
  BodyDesc body;
  float rotationSpeed = 12.0f;
  engine::LayerMask tileMask;   ///< empty: the tile template's layer
  engine::LayerMask charaMask;  ///< empty: every character layer
  float waveHeight = 0.03f;     ///< height of the aim circle above the floor
  OverheadDesc overhead;
  PowerParticleDesc powerParticle;
  bool isPlayer = false;
  JoystickDesc joystick;             ///< player only
  ArrowDesc arrow;                   ///< player only
  engine::LayerMask forwardRayMask;  ///< AI only; empty: every character layer
};

struct ParticlesDesc {
  float size = 1.0f;
  int count = 12;
  float lifetime = 0.6f;
  float speed = 2.0f;
  float gravity = 0.0f;     ///< metres per second squared, down
  float drag = 0.0f;        ///< share of speed lost per second
  float cone = 180.0f;      ///< degrees from up the directions keep to (180: every way)
  float spread = 0.0f;      ///< each piece's speed down to (1 - spread) of `speed`
  float sizeSpread = 0.0f;  ///< each piece's size down to (1 - sizeSpread) of `size`
};

/// How a tile or a door moves when its animator fires a trigger (drawn only).
struct MotionDesc {
  float duration = 0.35f;  ///< seconds
  float turns = 0.5f;      ///< about the tile's x axis
  float lift = 0.25f;      ///< metres up at the middle
  float bounce = 0.12f;    ///< extra width at the landing
  float punch = 0.0f;      ///< extra size at the middle (a pop)
  float flash = 0.0f;      ///< share of the way to white at the middle
};

/// The race's moments: tiles taken, the wave's flips, doors opening, the win.
struct RaceEffectsDesc {
  /// Each tile taken: a few particles in the owner's colour from a pool of emitters.
  ParticlesDesc capturePop{0.2f, 4, 0.45f, 2.8f, 9.0f, 0.0f, 55.0f, 0.5f, 0.3f};
  int capturePool = 16;
  float captureHeight = 0.3f;
  /// A door's bridge filled (the door opens): a burst at the door, the bridge hopping.
  ParticlesDesc doorBurst{0.3f, 20, 0.8f, 5.5f, 8.0f, 0.8f, 70.0f, 0.6f, 0.4f};
  int doorPool = 4;
  float doorHeight = 1.2f;
  float bridgeHopStep = 0.05f;
  /// The win's confetti, one burst per palette colour (count per colour).
  ParticlesDesc confetti{0.22f, 28, 2.2f, 8.0f, 7.0f, 1.4f, 55.0f, 0.55f, 0.4f};
  MotionDesc tileFlip{0.34f, 0.5f, 0.32f, 0.14f, 0.18f, 0.0f};
  MotionDesc tileFlipWave{0.45f, 1.0f, 0.45f, 0.16f, 0.12f, 0.0f};
  MotionDesc tileUnflip{0.3f, 0.5f, 0.2f, 0.08f, 0.0f, 0.0f};
  MotionDesc doorOpen{0.5f, 0.0f, 0.1f, 0.18f, 0.1f, 0.7f};
};

struct EffectDesc {
  float lifetime = 1.0f;   ///< seconds before the pooled effect goes back
  engine::Vector3 offset;  ///< the template's own position: where it plays on its spawner
  ParticlesDesc particles;
};

struct AimCircleDesc {
  std::string sprite = "wave_dotted";
  ParticlesDesc particles{0.08f, 24, 0.5f, 0.0f};
};

struct CharactersDesc {
  CharacterDesc player;
  CharacterDesc ai;
  AimCircleDesc aimCircle;
  /// The wave's launch effect, authored for the largest wave.
  EffectDesc attack{1.2f, {}, {8.0f, 32, 0.8f, 4.0f}};
  /// The stun effect, played above the stunned character.
  EffectDesc stun{1.0f, {0.0f, 2.0f, 0.0f}, {0.25f, 8, 0.8f, 0.6f}};
  RaceEffectsDesc race;

  CharactersDesc() {
    player.name = "Player";
    player.isPlayer = true;
    ai.name = "AI";
  }
};

}  // namespace tilerush::content
