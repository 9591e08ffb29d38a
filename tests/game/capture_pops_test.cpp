// The race's small moments: a tile taken pops in its owner's colour from a pool that
// takes the emitter back; a wave's tiles pop as their flips show; a filled bridge
// bursts at its door. Nothing of it where nobody watches.

#include "core/capture_pops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/door.h"
#include "arena/tile.h"
#include "arena/zone.h"
#include "characters/character.h"
#include "characters/player.h"
#include "characters/special_attack.h"
#include "core/core_controller.h"
#include "platform/effects/particle_system.h"
#include "platform/log/log.h"
#include "platform/render/render_registry.h"
#include "scenes/race_scene.h"
#include "toolkit/vibration/vibration_manager.h"

namespace tilerush {
namespace {

class CapturePopsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    toolkit::VibrationManager::LogEnabled = false;
  }
  void TearDown() override { toolkit::VibrationManager::LogEnabled = true; }

  /// A race of the game's data at its start, drawn or not.
  static std::unique_ptr<RaceScene> Race(bool drawn) {
    RaceSceneOptions options;
    options.coreSeed = 7;
    auto race = std::make_unique<RaceScene>(options);
    if (drawn) engine::RenderRegistry::Of(race->Scene()).SetDrawn(true);
    CoreController& core = race->Core();
    core.Warmup(core.CurrentLevelIdx());
    Frames(*race, 1);
    core.Go();
    Frames(*race, 2);
    return race;
  }
  static void Frames(RaceScene& race, int n) {
    for (int i = 0; i < n; ++i) race.Scene().RunFrame(1.0 / 60.0);
  }
  /// The emitter named `name` showing particles at `at`, or nullptr.
  static engine::ParticleSystem* ShowingAt(RaceScene& race, const std::string& name,
                                           const engine::Vector3& at) {
    std::vector<engine::ParticleSystem*> systems;
    race.Scene().FindObjectsOfType(systems);
    for (engine::ParticleSystem* p : systems)
      if (p->GetGameObject().Name() == name && p->IsAlive() &&
          (p->GetTransform().Position() - at).Magnitude() < 1e-4f)
        return p;
    return nullptr;
  }
  static Tile* Unowned(const Zone& zone) {
    for (const engine::Ref<Tile>& t : zone.listAllTiles)
      if (t && t->idChara() < 0 && t->useInGameplay) return t.Get();
    return nullptr;
  }
};

TEST_F(CapturePopsTest, ATileTakenPopsInItsOwnersColourAndThePoolTakesTheEmitterBack) {
  for (const bool drawn : {false, true}) {
    std::unique_ptr<RaceScene> race = Race(drawn);
    CapturePops& pops = *race->Scene().FindObjectOfType<CapturePops>();
    Character& me = *race->Core().CurrentPlayer()->character;
    Zone& zone = *me.curZone;
    Tile* tile = Unowned(zone);
    ASSERT_NE(tile, nullptr);
    const engine::Vector3 at = tile->GetTransform().Position() + engine::Vector3{0, pops.popHeight, 0};
    ASSERT_TRUE(me.IsWinningTile(*tile, false));
    engine::ParticleSystem* pop = ShowingAt(*race, "CapturePop", at);
    if (!drawn) {
      EXPECT_EQ(pop, nullptr) << "nobody watches";
      EXPECT_EQ(pops.FreePops(), pops.popCount);
      continue;
    }
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->Particles().size(), static_cast<size_t>(pops.pop.burstCount));
    const engine::Color owner = me.colorChara().SecondColor;
    const engine::Color shown = pop->Particles()[0].color;
    EXPECT_NEAR(shown.r, owner.r + (1.0f - owner.r) * pops.lighten, 1e-4f);
    EXPECT_NEAR(shown.b, owner.b + (1.0f - owner.b) * pops.lighten, 1e-4f);
    Frames(*race, 40);  // past the pop's lifetime
    EXPECT_FALSE(pop->IsAlive() && (pop->GetTransform().Position() - at).Magnitude() < 1e-4f)
        << "back in the pool";

    // Credited to the need, the player's bridge fills: a burst at its door.
    Door& door = *me.targetDoor;
    while (me.nbrTile() < door.nbrNeed) {
      Tile* next = Unowned(zone);
      ASSERT_NE(next, nullptr);
      me.IsWinningTile(*next, false);
    }
    EXPECT_NE(ShowingAt(*race, "DoorBurst",
                        door.GetTransform().Position() + engine::Vector3{0, pops.burstHeight, 0}),
              nullptr);

    // The wave's tiles wait for their flips, then pop.
    ASSERT_TRUE(me.specialAttack->MakeSpecialAttack(true));
    Frames(*race, 10);
    EXPECT_GT(pops.WaitingPops(), 0u);
    Frames(*race, 180);
    EXPECT_EQ(pops.WaitingPops(), 0u);
    EXPECT_FALSE(pops.InProcessList(engine::Process::Update)) << "idle once nothing waits";
  }
}

}  // namespace
}  // namespace tilerush
