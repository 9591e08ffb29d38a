// The special attack: charge, aim circle, the wave's reach, what it claims and stuns.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "character_fixture.h"
#include "characters/wave_fx.h"
#include "characters/wave_ring.h"
#include "platform/render/render_registry.h"
#include "platform/render/renderer.h"
#include "toolkit/audio/fx.h"

namespace tilerush::testing {
namespace {

class SpecialAttackTest : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    def->charaDef.pointsPerSec = 0.0f;
    def->charaDef.pointsPerTile = 0.25f;
    zone = &AddZone(1, 100);
    player = &AddPlayer(*zone, {0, 0, 0});
    chara = player->character.Get();
    attack = chara->specialAttack.Get();
    player->Go();
    Frames(1);
  }
  /// Charges by walked tiles taken far away (they are outside every wave).
  void Charge(int tiles) {
    for (int i = 0; i < tiles; ++i) chara->IsWinningTile(AddTile(*zone, {50.0f + 2.0f * i, 0, 50.0f}), false);
  }
  /// Frames until the running wave ends; returns the seconds it took.
  float RunWave() {
    int frames = 0;
    while (attack->isAttacking() && frames < 1000) {
      Frames(1);
      ++frames;
    }
    return frames * kFrame;
  }
  float AttackFxSize() const {
    const toolkit::FX* fx = chara->GetGameObject().GetComponentInChildren<toolkit::FX>();
    return fx != nullptr ? fx->particlesArray[0]->startSize : -1.0f;
  }

  Zone* zone = nullptr;
  Player* player = nullptr;
  Character* chara = nullptr;
  SpecialAttack* attack = nullptr;
};

TEST_F(SpecialAttackTest, AHalfChargeWaveStopsAtItsRadiusAndScalesItsEffectFromTheTemplate) {
  Tile& inside = AddTile(*zone, {2.8f, 0, 0});   // box edge 2.34 from the centre
  Tile& outside = AddTile(*zone, {3.1f, 0, 0});  // box edge 2.64
  Charge(2);
  ASSERT_FLOAT_EQ(attack->ReadyRatio(), 0.5f);
  EXPECT_NEAR(attack->RadiusFor(attack->ReadyRatio()), 2.5f, 1e-6f);
  ASSERT_TRUE(attack->MakeSpecialAttack(false));
  EXPECT_NEAR(AttackFxSize(), 8.0f * 2.5f / 4.0f, 1e-5f);
  EXPECT_NEAR(RunWave(), 1.0f, 0.03f);
  EXPECT_EQ(inside.idChara(), 0);
  EXPECT_EQ(outside.idChara(), -1);
  EXPECT_FLOAT_EQ(attack->CurrentPoints(), 0.0f) << "tiles taken by the wave give no charge";

  // The pooled effect comes back for the next launch: its size is not scaled twice.
  Seconds(1.5f);
  Charge(2);
  ASSERT_TRUE(attack->MakeSpecialAttack(false));
  EXPECT_NEAR(AttackFxSize(), 5.0f, 1e-5f);
}

TEST_F(SpecialAttackTest, AFullChargeWaveGrowsFromOneToFourInTwoSeconds) {
  Tile& edge = AddTile(*zone, {0, 0, 4.3f});
  Charge(4);
  ASSERT_TRUE(attack->MakeSpecialAttack(false));
  Seconds(1.0f);
  EXPECT_NEAR(attack->RadiusFor(attack->ReadyRatioAttack()), 2.5f, 0.05f);
  EXPECT_EQ(edge.idChara(), -1);
  EXPECT_NEAR(RunWave(), 1.0f, 0.03f);
  EXPECT_EQ(edge.idChara(), 0);
}

// The wave takes a tile as soon as it touches the tile's edge; where the race is
// drawn, the tile's flip shows when the ring reaches its centre, so the tiles turn in
// a ripple, nearest first. Unwatched, each flip shows at its claim.
TEST_F(SpecialAttackTest, WhereDrawnTheWavesFlipsShowAsItsRingReachesEachTileNearestFirst) {
  const float distances[] = {0.4f, 1.2f, 1.9f, 2.6f, 3.3f};
  std::vector<Tile*> tiles;
  for (float d : distances) tiles.push_back(&AddTile(*zone, {d * 0.6f, 0, d * 0.8f}));
  // When each tile's flip shows, in seconds from the launch of a full wave.
  const auto wave = [&] {
    Charge(4);
    const double launch = scene.Time().GameTime();
    EXPECT_TRUE(attack->MakeSpecialAttack(false));
    RunWave();
    std::vector<double> shown;
    for (const Tile* t : tiles) shown.push_back(t->animator->LastTriggerTime() - launch);
    return shown;
  };
  const std::vector<double> unwatched = wave();
  engine::RenderRegistry::Of(scene).SetDrawn(true);
  const std::vector<double> drawn = wave();  // the owner's own tiles flip again
  const float ringSpeed = 1.5f;              // radius 1 to 4 at 0.5 charge a second
  for (size_t i = 0; i < tiles.size(); ++i) {
    EXPECT_NEAR(drawn[i], std::max(0.0f, distances[i] - 1.0f) / ringSpeed, 0.03) << distances[i];
    if (i > 0) {
      EXPECT_GE(drawn[i], drawn[i - 1]) << distances[i];
    }
    EXPECT_LE(unwatched[i], drawn[i] + 1e-6) << distances[i];
  }
  EXPECT_LT(unwatched.back(), drawn.back() - 0.2) << "unwatched, the far tile flips at its edge";
}

TEST_F(SpecialAttackTest, TheRingShowsTheWaveOnceSomethingDrawsAndIdlesUntilThen) {
  WaveRing& ring = *chara->GetGameObject().GetComponent<WaveRing>();
  engine::SpriteRenderer& sprite = *ring.ring;
  Charge(4);
  ASSERT_TRUE(attack->MakeSpecialAttack(false));
  Frames(3);
  EXPECT_FALSE(ring.InProcessList(engine::Process::LateUpdate)) << "nothing draws the scene";
  EXPECT_EQ(sprite.color.a, 0.0f);

  engine::RenderRegistry::Of(scene).SetDrawn(true);  // as a window's drawer does
  Frames(1);
  const float reach = 2.0f * attack->RadiusFor(attack->ReadyRatioAttack());
  EXPECT_NEAR(sprite.GetTransform().LocalScale().x, reach, 1e-5f);
  EXPECT_GT(sprite.color.a, 0.0f);
  RunWave();
  Frames(1);
  EXPECT_EQ(sprite.color.a, 0.0f) << "clear once the wave is over";
}

TEST_F(SpecialAttackTest, EachTileAndCharacterIsHitOncePerLaunchAndOnlyInTheZone) {
  def->charaDef.stunDuration = 0.2f;
  Zone& neighbour = AddZone(2, 100);
  Tile& own = AddTile(*zone, {1.5f, 0, 0});
  chara->IsWinningTile(own, false);
  Tile& foreign = AddTile(neighbour, {0, 0, 1.5f});
  Tile& decor = AddTile(*zone, {-1.5f, 0, 0}, false);
  Character& rival = AddAi(1, *zone, {0, 0, -2.0f});
  Charge(3);
  const int flipsBefore = own.animator->TriggerCount("FlipSpecial");
  ASSERT_TRUE(attack->MakeSpecialAttack(false));
  RunWave();
  EXPECT_EQ(own.animator->TriggerCount("FlipSpecial"), flipsBefore + 1);
  EXPECT_EQ(chara->nbrTile(), 4) << "its own tile is not counted twice";
  EXPECT_EQ(foreign.idChara(), -1);
  EXPECT_EQ(decor.idChara(), -1);
  EXPECT_EQ(Triggers(rival, "Stun"), 1) << "recovered during the wave, not hit again";

  // A forced wave also claims the decorative tiles.
  Seconds(0.5f);
  ASSERT_TRUE(attack->MakeSpecialAttack(true));
  RunWave();
  EXPECT_EQ(decor.idChara(), 0);
  EXPECT_EQ(foreign.idChara(), -1);
}

TEST_F(SpecialAttackTest, ACharacterAlreadyStunnedIsNotRememberedByTheWave) {
  def->charaDef.stunDuration = 0.3f;
  Character& rival = AddAi(1, *zone, {0, 0, -2.0f});
  rival.StunCharacter(*chara);
  Charge(4);
  ASSERT_TRUE(attack->MakeSpecialAttack(false));
  RunWave();
  EXPECT_EQ(Triggers(rival, "Stun"), 2);
}

TEST_F(SpecialAttackTest, ALaunchDuringAWaveIsRefusedAndTheCircleComesBackSmall) {
  def->charaDef.pointsPerSec = 0.5f;
  engine::Transform* container = attack->waveContainer.Get();
  engine::Transform* circle = attack->aimCircle();
  ASSERT_NE(circle, nullptr);
  EXPECT_TRUE(container->GetGameObject().ActiveSelf());
  EXPECT_EQ(circle->GetComponentInChildren<WaveFX>()->dotted->color, Palette(0).SecondColor);
  // The circle grows at growSpeed towards the reach of the charge.
  Seconds(2.0f);
  EXPECT_NEAR(circle->LocalScale().x, 2.0f, 0.05f);
  Seconds(2.0f);
  EXPECT_NEAR(circle->LocalScale().x, 4.0f, 0.05f);

  ASSERT_TRUE(attack->MakeSpecialAttack(false));
  EXPECT_FALSE(container->GetGameObject().ActiveSelf());
  Frames(5);
  EXPECT_FALSE(attack->MakeSpecialAttack(false));
  EXPECT_FALSE(attack->MakeSpecialAttack(true));
  EXPECT_FLOAT_EQ(attack->CurrentPoints(), 0.0f) << "no charge by time during a wave";
  RunWave();
  EXPECT_TRUE(container->GetGameObject().ActiveSelf());
  Frames(1);
  EXPECT_NEAR(circle->LocalScale().x, 1.0f, 0.05f) << "shrinks at once";
}

TEST_F(SpecialAttackTest, SwitchingOffEndsAPendingWaveSoAWinnerStillCelebrates) {
  Charge(4);
  ASSERT_TRUE(attack->MakeSpecialAttack(false));
  Frames(3);
  attack->ActiveSpecialAttack(false, *chara);
  EXPECT_FALSE(attack->isAttacking());
  Frames(3);
  EXPECT_TRUE(attack->MakeSpecialAttack(true));
  EXPECT_TRUE(attack->isAttacking());
  EXPECT_TRUE(attack->force());
}

TEST_F(SpecialAttackTest, OnlyAnActiveAttackChargesOrLaunches) {
  Character& ai = AddAi(1, *zone, {0, 0, 20});
  SpecialAttack& off = *ai.specialAttack;
  off.CollectTile();
  EXPECT_FLOAT_EQ(off.CurrentPoints(), 0.0f);
  EXPECT_FALSE(off.MakeSpecialAttack(false));
  EXPECT_EQ(off.aimCircle(), nullptr);
  EXPECT_TRUE(off.MakeSpecialAttack(true)) << "forced launches need no switch";
}

// The guard against launch taps, both ways: at 0 a tap with no charge launches (and
// its wave stuns a rival next to the character); with a minimum charge or a cooldown
// the tap is refused and the charge kept.
TEST_F(SpecialAttackTest, TheTapGuardRefusesLaunchesBelowItsChargeOrWithinItsCooldownAndNothingAtZero) {
  struct Case {
    float minCharge, cooldown;
    bool emptyTap;      // a tap with no charge launches
    bool chargedTap;    // a tap at half charge launches
    bool tapAfterWave;  // a tap at half charge right after a wave launches
  };
  for (const Case c : {Case{0.0f, 0.0f, true, true, true}, Case{0.4f, 0.0f, false, true, true},
                       Case{0.0f, 1.0f, true, true, false}}) {
    SCOPED_TRACE(::testing::Message() << "minCharge " << c.minCharge << ", cooldown " << c.cooldown);
    def->charaDef.minChargeToLaunch = c.minCharge;
    def->charaDef.launchCooldown = c.cooldown;
    Seconds(2.0f);  // clear of any earlier cooldown
    EXPECT_EQ(attack->MakeSpecialAttack(false), c.emptyTap);
    RunWave();
    Seconds(2.0f);
    Charge(2);
    EXPECT_EQ(attack->MakeSpecialAttack(false), c.chargedTap);
    RunWave();
    Charge(2);
    const bool launched = attack->MakeSpecialAttack(false);
    EXPECT_EQ(launched, c.tapAfterWave);
    if (!launched) {
      EXPECT_FLOAT_EQ(attack->ReadyRatio(), 0.5f) << "a refused tap keeps its charge";
    }
    RunWave();
    EXPECT_TRUE(attack->MakeSpecialAttack(true)) << "forced waves are never guarded";
    RunWave();
    attack->ActiveSpecialAttack(true, *chara);  // charge 0 again
  }
}

}  // namespace
}  // namespace tilerush::testing
