#pragma once
// Reading the character files into a CharactersDesc. Every member is optional (the
// desc's defaults stand in) and every fault is a JsonError naming where it is.
//
//   player.json   a character ("body", "walker", "specialAttack", "overhead",
//                 "powerParticle") plus "joystick" and "arrow"
//   ai.json       a character plus "forwardRayLayers"
//   effects.json  "aimCircle", "attack", "stun"
//
// Layers are read through the core definitions' layer table; "characters" names
// every character layer (12 to 31), which no other name may use.

#include "content/characters_desc.h"
#include "content/json_values.h"

namespace tilerush::content {

/// Reads one character file over `out` (which holds the defaults). Throws JsonError.
void ReadCharacter(const Json& document, const LayerTable& layers, CharacterDesc& out);
/// Reads effects.json over `out`. Throws JsonError.
void ReadCharacterEffects(const Json& document, CharactersDesc& out);

}  // namespace tilerush::content
