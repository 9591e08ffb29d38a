#pragma once
// Building the characters' templates from their data, and loading that data:
//
//   <data>/characters/player.json    the player's character
//   <data>/characters/ai.json        the AI characters' template
//   <data>/characters/effects.json   the aim circle, the wave's launch effect, the stun effect,
//                                    and the race's moments (RaceEffectsDesc: capture pops,
//                                    doors opening, confetti, the tiles' flips)
//
// A character template is a root on which everything the game reaches lives: a
// dynamic RigidBody, the body CapsuleCollider (its layer, 12 + id, is given when the
// character is created), a wider trigger capsule for contacts, the Animator ("MoveSpeed"
// and kCharacterTriggers: "Die", "Win", "LevelUp", "Stun", "NoStun", "Revive"),
// Walker, SpecialAttack, Character, and Player + JoystickController or AI. Below it:
// "Body" (the skinned mesh, drawn as the figure its body names), "PowerParticle",
// "WaveContainer" (parent of the aim circle), "UI" (a world-space canvas with the tile
// counter, the need, the icon and the title) and, for the player, "Arrow".
//
// The effects are templates too: the aim circle (WaveFX, a plain clone per switch-on),
// the launch effect and the stun effect (pooled FX that go back after their lifetime;
// the stun effect's own position is where it plays above the character).

#include <filesystem>

#include "ai/ai.h"
#include "base/core_def.h"
#include "characters/player.h"
#include "content/arena_style.h"
#include "content/characters_desc.h"
#include "content/report.h"
#include "platform/effects/particle_system.h"
#include "platform/scene/scene.h"
#include "toolkit/audio/fx.h"

namespace tilerush::content {

struct CharacterTemplates {
  engine::Ref<Player> player;
  engine::Ref<AI> ai;
  engine::Ref<engine::GameObject> aimCircle;
  engine::Ref<toolkit::FX> attackFx;
  engine::Ref<toolkit::FX> stunFx;
};

inline constexpr const char* kPlayerFile = "characters/player.json";
inline constexpr const char* kAiFile = "characters/ai.json";
inline constexpr const char* kCharacterEffectsFile = "characters/effects.json";

/// Builds every template of `desc`. `tileLayer` is the layer of the tiles' colliders,
/// used where the desc names no tile layers.
CharacterTemplates BuildCharacterTemplates(engine::Scene& scene, const CharactersDesc& desc, int tileLayer);

/// Hands the templates to the definitions: the player, the AI and the stun effect.
void InstallCharacterTemplates(const CharacterTemplates& templates, CoreDef& def);

/// Reads the three files under `dataDir` (a missing file keeps its defaults), builds
/// the templates and installs them in `def`. A bad file is reported by file, JSON
/// pointer and reason and its defaults are used instead. Returns whether every file
/// read without fault.
bool LoadCharacters(engine::Scene& scene, const std::filesystem::path& dataDir, const ArenaContext& arena,
                    CoreDef& def, Report& report, CharacterTemplates* built = nullptr,
                    RaceEffectsDesc* raceEffects = nullptr);

/// A one-shot burst of `desc`'s particles (an emitter that holds exactly one burst).
engine::ParticleSettings BurstSettings(const ParticlesDesc& desc);

}  // namespace tilerush::content
