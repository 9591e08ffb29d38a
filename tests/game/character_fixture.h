/*
 * Builds a fresh scene for each test and offers helpers that fill it with zones, tiles and
 * characters. SetUp creates the shared definitions, hangs them and the pools on one level object,
 * then builds the character templates and installs them in the definitions. A zone has to exist
 * before the tiles and characters that refer to it. Tests change rules through the shared
 * definitions and move time on with Frames or Seconds.
 */
#pragma once
// A small race world for the character tests: a definitions provider, zones with
// hand-placed tiles, and characters cloned from the built-in character templates.
// One frame is one physics step of 0.02 s.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "arena/door.h"
#include "arena/reset_collider_layer.h"
#include "arena/tile.h"
#include "arena/zone.h"
#include "base/core_behaviour.h"
#include "characters/character.h"
#include "characters/character_layers.h"
#include "characters/player.h"
#include "characters/special_attack.h"
#include "characters/walker.h"
#include "content/characters_builder.h"
#include "content/tile_builder.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "toolkit/pooling/pools_manager.h"
#include "toolkit/vibration/vibration_manager.h"

namespace tilerush::testing {

inline constexpr float kFrame = 0.02f;
inline constexpr int kTileLayer = 8;

/// A palette entry of its own for each id.
inline ColorChara Palette(int id) {
  // The same id gives equal values each time, so a test can call this again to get the expected
  // colours. Id 3, for example, has a red of 0.3 in its material.
  ColorChara c;
  c.material = engine::Material{"Chara" + std::to_string(id), engine::Color(0.1f * id, 0.2f, 0.3f)};
  c.hightLight = engine::Color(1.0f, 1.0f, 0.1f * id);
  c.SecondColor = engine::Color(0.5f, 0.1f * id, 0.9f);
  return c;
}

class RaceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Logging and the throttle are static and outlive a test, so both are set here and TearDown
    // turns logging back on.
    toolkit::VibrationManager::LogEnabled = false;
    toolkit::VibrationManager::ResetThrottle();
    scene.Time().SetFixedDeltaTime(kFrame);
    SetupCharacterLayers(scene);
    def = std::make_shared<CoreDef>();
    // A linear curve from 0 to 1 returns its input, which keeps walking speeds easy to work out.
    def->playerDef.moveSpeedCurve = toolkit::AnimationCurve::Linear(0, 0, 1, 1);
    def->ai.moveSpeedCurve = toolkit::AnimationCurve::Linear(0, 0, 1, 1);
    level = &scene.CreateGameObject("Level");
    level->AddComponent<CoreDefProvider>(def);
    level->AddComponent<toolkit::PoolsManager>();
    // Playing is off only while the templates are built; it is on again before any character is
    // cloned from them.
    scene.SetPlaying(false);
    templates = content::BuildCharacterTemplates(scene, content::CharactersDesc{}, kTileLayer);
    scene.SetPlaying(true);
    content::InstallCharacterTemplates(templates, *def);
  }
  void TearDown() override { toolkit::VibrationManager::LogEnabled = true; }

  Zone& AddZone(int id, int need) {
    engine::GameObject& go = scene.CreateGameObject("Zone" + std::to_string(id), &level->GetTransform());
    Zone& zone = go.AddComponent<Zone>();
    zone.idZone = id;
    zone.nbrTileNeed = need;
    return zone;
  }

  Tile& AddTile(Zone& zone, const engine::Vector3& position, bool useInGameplay = true) {
    content::TileDesc desc;
    desc.layer = kTileLayer;
    Tile& tile = content::BuildBridgeTile(scene, level->GetTransform(), desc, position, desc.size, desc.color,
                                          zone.idZone, useInGameplay);
    // The tile carries the zone's id and the zone lists the tile; both links are made here, so
    // idZone must already be set.
    zone.listAllTiles.emplace_back(tile);
    return tile;
  }

  /// An AI character's body (no agent steering it), created in `zone`.
  Character& AddAi(int id, Zone& zone, const engine::Vector3& position) {
    engine::GameObject& go = scene.Instantiate(templates.ai->GetGameObject(), &level->GetTransform());
    go.GetTransform().SetPosition(position);
    Character& chara = *go.GetComponent<Character>();
    Walker* walker = go.GetComponent<Walker>();
    // The walker gets its speed and curve before InitChara receives it.
    walker->Setup(def->ai.maxMoveSpeed, def->ai.moveSpeedCurve);
    chara.InitChara(&zone, walker, id, Palette(id), false);
    return chara;
  }

  Player& AddPlayer(Zone& zone, const engine::Vector3& position) {
    engine::GameObject& go = scene.Instantiate(templates.player->GetGameObject(), &level->GetTransform());
    go.GetTransform().SetPosition(position);
    Player& player = *go.GetComponent<Player>();
    // The player has id 0, so AI characters in the same test should start from 1.
    player.Init(zone, 0, Palette(0));
    return player;
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) scene.RunFrame(kFrame);
  }
  // Adding a half rounds to the nearest frame: 1.02 s gives 51. Plain truncation could lose a
  // frame when the quotient falls just below a whole number.
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

  static int Triggers(const Character& chara, const char* name) {
    // The count runs from the character's creation and is not cleared by reading it.
    return chara.walker->anim->TriggerCount(name);
  }

  engine::Scene scene;
  std::shared_ptr<CoreDef> def;
  engine::GameObject* level = nullptr;
  content::CharacterTemplates templates;
};

}  // namespace tilerush::testing
