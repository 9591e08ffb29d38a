// Tiles: who owns them, the animated colour change, the flip animator's one-second
// timer, the per-frame list, and the blink that a character's tiles share.

#include <gtest/gtest.h>

#include "arena/blink_color.h"
#include "character_fixture.h"
#include "platform/render/render_registry.h"
#include "platform/render/renderer.h"

namespace tilerush::testing {
namespace {

// Compares channel by channel with a tolerance, since a blended colour seldom matches exactly. The
// checks are non-fatal, so one failure still reports all four channels. Tests that sample a change
// midway pass a wider tolerance.
void ExpectColor(const engine::Color& actual, const engine::Color& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
  EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// One tile and two rivals with ids 1 and 2, standing well away on either side; the tests move
// ownership by calling the claim methods directly. The scene is marked as drawn because an undrawn
// one shows end colours at once, which would leave nothing to time.
class TileTest : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    engine::RenderRegistry::Of(scene).SetDrawn(true);  // as a window's drawer does
    zone = &AddZone(1, 100);
    tile = &AddTile(*zone, {0, 0, 0});
    // A straight curve over half a second makes the blend proportional to time: 0.25 s after a
    // claim the tile is halfway to its new colour.
    tile->colorAnim = toolkit::AnimationCurve::Linear(0, 0, 1, 1);
    tile->timeAnimColor = 0.5f;
    a = &AddAi(1, *zone, {20, 0, 0});
    b = &AddAi(2, *zone, {-20, 0, 0});
    Frames(2);
  }

  // Reads what the mesh shows, so during a change this is the blend and not the target colour.
  engine::Color Shown() const { return tile->mesh->MaterialColor(); }
  engine::Animator& Anim() const { return *tile->animator; }

  Zone* zone = nullptr;
  Tile* tile = nullptr;
  Character* a = nullptr;
  Character* b = nullptr;
};

// Follows one tile through a claim, a repeat claim by its owner, a takeover, a claim while
// decorative and two clearings. Each step starts from the owner left by the step before, so their
// order matters.
TEST_F(TileTest, OwnershipMovesByIdAndTheLoserIsToldOnlyForPlayableTiles) {
  EXPECT_EQ(tile->idZone(), 1);
  EXPECT_EQ(tile->idChara(), -1);
  EXPECT_TRUE(a->IsWinningTile(*tile, false));
  EXPECT_EQ(tile->idChara(), 1);
  EXPECT_EQ(tile->curChara(), a);
  EXPECT_EQ(Anim().LastTrigger(), "Flip");

  Anim().ClearRecord();
  // A repeat claim by the owner returns false. The second argument decides whether it still flips:
  // false plays nothing, true plays FlipSpecial although nothing changes hands.
  EXPECT_FALSE(tile->CharaSetTile(a, false));
  EXPECT_EQ(Anim().TriggerCount("Flip") + Anim().TriggerCount("FlipSpecial"), 0);
  EXPECT_FALSE(tile->CharaSetTile(a, true));
  EXPECT_EQ(Anim().TriggerCount("FlipSpecial"), 1);

  EXPECT_TRUE(b->IsWinningTile(*tile, true));
  EXPECT_EQ(tile->idChara(), 2);
  EXPECT_EQ(a->nbrTile(), 0);
  EXPECT_EQ(b->nbrTile(), 1);

  // From here the tile still changes hands, but the loser's count stays: b keeps its 1 although a
  // now owns the tile.
  tile->useInGameplay = false;
  EXPECT_TRUE(a->IsWinningTile(*tile, false));
  EXPECT_EQ(b->nbrTile(), 1) << "a decorative tile's owner is not told";

  Anim().ClearRecord();
  // Null is not treated as a repeat claim, even when the tile has no owner: both calls return true
  // and both trigger UnFlip.
  EXPECT_TRUE(tile->CharaSetTile(nullptr, false));
  EXPECT_TRUE(tile->CharaSetTile(nullptr, false)) << "clearing an unowned tile still counts as a change";
  EXPECT_EQ(tile->idChara(), -1);
  EXPECT_EQ(tile->curChara(), nullptr);
  EXPECT_EQ(Anim().TriggerCount("UnFlip"), 2);
}

TEST_F(TileTest, AColourChangeFollowsTheCurveFromTheColourShownAndEndsOnItsTarget) {
  const engine::Color neutral = tile->Neutral();
  ExpectColor(Shown(), neutral);
  a->IsWinningTile(*tile, false);
  const engine::Color target = a->colorChara().SecondColor;
  Seconds(0.26f);
  // 0.26 s of 0.5 s is 0.52 along the line, so a channel can be up to 0.02 past the halfway
  // colour; the 0.03 tolerance leaves room for that and for frame rounding.
  ExpectColor(Shown(), engine::Color::Lerp(neutral, target, 0.5f), 0.03f);

  // Cut short: the next change starts from the colour shown now.
  const engine::Color midway = Shown();
  b->IsWinningTile(*tile, false);
  Frames(1);
  // The default tight tolerance matters here: starting again from the neutral colour or from a's
  // colour would show as a jump on this first frame.
  ExpectColor(Shown(), midway);
  Seconds(0.6f);
  ExpectColor(Shown(), b->colorChara().SecondColor);
}

// With the second flip at 0.5 s, the check at 1.4 s is past the first flip's second but only 0.9 s
// into the second flip's. At 1.6 s, 1.1 s have passed since the last flip and the animator is off.
TEST_F(TileTest, TheAnimatorRunsOneSecondFromTheLastFlipAndIdleTilesLeaveTheFrameList) {
  EXPECT_FALSE(tile->InProcessList(engine::Process::Update));
  EXPECT_FALSE(Anim().Enabled());
  a->IsWinningTile(*tile, false);
  EXPECT_TRUE(Anim().Enabled());
  Seconds(0.5f);
  b->IsWinningTile(*tile, false);
  Seconds(0.9f);
  EXPECT_TRUE(Anim().Enabled()) << "the second flip restarted the second";
  EXPECT_TRUE(tile->InProcessList(engine::Process::Update));
  Seconds(0.2f);
  EXPECT_FALSE(Anim().Enabled());
  // Leaving the frame list may take one frame more than switching the animator off.
  Frames(1);
  EXPECT_FALSE(tile->InProcessList(engine::Process::Update));
  const engine::Color settled = Shown();
  Frames(5);
  ExpectColor(Shown(), settled);
}

// Three frames fall well short of the half-second change, so the tile is switched off while
// showing a blend. Coming back, it must neither keep that blend nor resume the change.
TEST_F(TileTest, ReenablingAfterACutShortChangeWritesItsEndColour) {
  a->IsWinningTile(*tile, false);
  Frames(3);
  tile->GetGameObject().SetActive(false);
  tile->GetGameObject().SetActive(true);
  Frames(1);
  ExpectColor(Shown(), a->colorChara().SecondColor);
}

// Three tiles for the player to claim and a fourth for the rival, with blinking turned on in the
// player's definition.
class BlinkTest : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    engine::RenderRegistry::Of(scene).SetDrawn(true);  // as a window's drawer does
    def->playerDef.blink = true;
    zone = &AddZone(1, 100);
    for (int i = 0; i < 3; ++i) tiles[i] = &AddTile(*zone, {static_cast<float>(i) * 2.0f, 0, 0});
    other = &AddTile(*zone, {0, 0, 6});
    player = AddPlayer(*zone, {0, 0, -20}).character.Get();
    rival = &AddAi(1, *zone, {20, 0, 0});
    Frames(2);
  }

  static const BlinkColor& Blink(const Tile* t) { return *t->blinkColor; }

  Zone* zone = nullptr;
  Tile* tiles[3] = {};
  Tile* other = nullptr;
  Character* player = nullptr;
  Character* rival = nullptr;
};

TEST_F(BlinkTest, APlayersTilesBlinkInStepAndALaterTileJoinsThePhase) {
  player->IsWinningTile(*tiles[0], false);
  player->IsWinningTile(*tiles[1], false);
  rival->IsWinningTile(*other, false);
  // The signal reaches the tiles the player owns at that moment. A tile claimed later stays still
  // until the signal is sent again, as happens below for the third one.
  zone->CharaHaveEnoughTile(DoorSignal::Open, *player);
  EXPECT_TRUE(Blink(tiles[0]).isActive());
  EXPECT_TRUE(Blink(tiles[1]).isActive());
  EXPECT_FALSE(Blink(other).isActive()) << "only the player's own tiles";
  EXPECT_FALSE(Blink(tiles[2]).isActive());

  Seconds(0.7f);  // past the first turning point, on the way back
  player->IsWinningTile(*tiles[2], false);
  zone->CharaHaveEnoughTile(DoorSignal::Open, *player);
  for (const Tile* t : tiles) {
    EXPECT_TRUE(Blink(t).isActive());
    // Exact equality is intended: the joining tile takes over the running phase itself, so the
    // tiles cannot drift apart.
    EXPECT_EQ(Blink(t).elapsedTime(), Blink(tiles[0]).elapsedTime());
    EXPECT_EQ(Blink(t).blink(), Blink(tiles[0]).blink());
  }
  // Still on the way back, so the repeated signal did not restart the tiles that were already
  // blinking.
  EXPECT_FALSE(Blink(tiles[0]).blink());
  Seconds(0.6f);  // the third tile's own colour change is over: only the blink paints
  EXPECT_EQ(Blink(tiles[2]).elapsedTime(), Blink(tiles[0]).elapsedTime());
  EXPECT_EQ(tiles[2]->mesh->MaterialColor(), tiles[0]->mesh->MaterialColor());

  zone->CharaHaveEnoughTile(DoorSignal::Close, *player);
  Frames(1);
  for (const Tile* t : tiles) {
    EXPECT_FALSE(Blink(t).isActive());
    EXPECT_FALSE(Blink(t).InProcessList(engine::Process::Update));
    ExpectColor(t->mesh->MaterialColor(), player->material().color);
  }
}

// blink() tells the direction: true on the way to the second colour, false on the way back. The
// elapsed time climbs to 0.2 s, then falls to 0, so one full swing takes about 0.4 s.
TEST_F(BlinkTest, TheBlinkSwingsBetweenTheTwoColoursAndTurnsAtEachEnd) {
  BlinkColor& blink = *tiles[0]->blinkColor;
  blink.colorAnim = toolkit::AnimationCurve::Linear(0, 0, 1, 1);
  blink.timeAnimColor = 0.2f;
  const engine::Color from(1, 0, 0), to(0, 0, 1);
  blink.ActiveBlink(true, from, to, 0.0f, true);
  ExpectColor(tiles[0]->mesh->MaterialColor(), from);
  bool sawTurn = false;
  // The frame limit makes a blink that never turns fail the checks after the loop instead of
  // running forever.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    // A turn is noticed only on a frame, so the time may overshoot either end by up to one frame.
    ASSERT_GE(blink.elapsedTime(), -kFrame);
    ASSERT_LE(blink.elapsedTime(), blink.timeAnimColor + kFrame);
    if (!blink.blink()) sawTurn = true;
    if (sawTurn && blink.blink()) break;
  }
  EXPECT_TRUE(sawTurn);
  EXPECT_TRUE(blink.blink()) << "turned back at the start colour";
  blink.ActiveBlink(false, from, to, 0.0f, false);
  // No frame runs in between: switching off paints the colour within the call.
  ExpectColor(tiles[0]->mesh->MaterialColor(), from);
}

// Until something draws the scene (a headless run), colour changes, flips and blinks
// are not animated: a change shows its end colour at once, a flip's trigger fires with
// the animator on and leaves it off again, a blink holds its first colour and phase
// out of the frame list, and swings from the first drawn frame.
class HeadlessTileTest : public RaceFixture {};

TEST_F(HeadlessTileTest, ColourChangesAndFlipsEndAtOnceAndBlinksWaitForTheFirstDrawnFrame) {
  Zone& zone = AddZone(1, 100);
  Tile& tile = AddTile(zone, {0, 0, 0});
  Character& a = AddAi(1, zone, {20, 0, 0});
  Frames(2);
  engine::Animator& anim = *tile.animator;
  anim.ClearRecord();
  a.IsWinningTile(tile, false);
  // Checked straight after the claim, with no frame run, so the claim itself must have written the
  // end colour.
  ExpectColor(tile.mesh->MaterialColor(), a.colorChara().SecondColor);
  ASSERT_EQ(anim.Record().size(), 1u);
  EXPECT_EQ(anim.Record().front().name, "Flip");
  EXPECT_TRUE(anim.Record().front().whileEnabled);
  EXPECT_FALSE(anim.Enabled());
  EXPECT_FALSE(tile.InProcessList(engine::Process::Update)) << "no second to count down";

  BlinkColor& blink = *tile.blinkColor;
  blink.timeAnimColor = 0.2f;
  const engine::Color from(1, 0, 0), to(0, 0, 1);
  blink.ActiveBlink(true, from, to, 0.0f, true);
  Frames(3);
  EXPECT_FALSE(blink.InProcessList(engine::Process::Update));
  // Three frames have passed, yet the phase is exactly where it was set: undrawn time is not saved
  // up for later.
  EXPECT_EQ(blink.elapsedTime(), 0.0f);
  ExpectColor(tile.mesh->MaterialColor(), from);

  engine::RenderRegistry::Of(scene).SetDrawn(true);
  Frames(3);
  EXPECT_TRUE(blink.InProcessList(engine::Process::Update));
  EXPECT_GT(blink.elapsedTime(), 0.0f);
  EXPECT_NE(tile.mesh->MaterialColor(), from);
}

}  // namespace
}  // namespace tilerush::testing
