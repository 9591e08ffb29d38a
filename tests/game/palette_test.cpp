// The characters' colours as players see them: every pair that can meet in a race
// (and each against the neutral floor) is clearly apart by CIEDE2000, the distance
// closest to what eyes judge; the colour-blind palette stays apart under simulated
// deuteranopia and protanopia (Machado, Oliveira and Fernandes 2009, full
// severity) too. The player's colour is the one the data names, at every attempt.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/app_controller.h"
#include "app/app_settings.h"
#include "arena/tile.h"
#include "arena/zone.h"
#include "base/core_def.h"
#include "characters/character.h"
#include "characters/player.h"
#include "content/game_data.h"
#include "content/report.h"
#include "core/core_controller.h"
#include "platform/scene/scene.h"
#include "platform/storage/player_prefs.h"
#include "saved_data_test_support.h"
#include "scenes/app_scene.h"

namespace tilerush {
namespace {

// ExpectApart compares with "at least", so a distance of exactly 20 passes.
constexpr double kMinDistance = 20.0;

struct Lab {
  double l, a, b;
};
using Rgb = std::array<double, 3>;  // sRGB, 0..1

// Undoes the sRGB curve. Simulate and ToLab mix channels by weighted sums, which is right only for
// linear light, so both call this first.
double ToLinear(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double ToSrgb(double c) {
  // The simulation can leave the 0..1 range: linear pure blue under kDeutan gives a red of
  // -0.227968, which becomes 0 here.
  c = std::clamp(c, 0.0, 1.0);
  return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

enum class Vision { Normal, Deuteranopia, Protanopia };

Rgb Simulate(const Rgb& srgb, Vision vision) {
  // In both tables each row adds up to 1 within rounding, so greys and white pass through
  // unchanged and only coloured light shifts.
  static constexpr double kDeutan[3][3] = {
      {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
  static constexpr double kProtan[3][3] = {
      {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
  if (vision == Vision::Normal) return srgb;
  const auto& m = vision == Vision::Deuteranopia ? kDeutan : kProtan;
  const Rgb lin{ToLinear(srgb[0]), ToLinear(srgb[1]), ToLinear(srgb[2])};
  Rgb out{};
  for (int i = 0; i < 3; ++i) out[i] = ToSrgb(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2]);
  return out;
}

Lab ToLab(const Rgb& srgb) {
  const double r = ToLinear(srgb[0]), g = ToLinear(srgb[1]), b = ToLinear(srgb[2]);
  // Dividing x and z by the sums of their rows scales white to x = y = z = 1, which gives l = 100
  // and a = b = 0.
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  const auto f = [](double t) {
    // The straight piece avoids the endless slope of the cube root at zero. Both pieces meet at t
    // = 216/24389 with the value 6/29, and t = 0 gives 16/116, so black gets l = 0.
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
  };
  return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double Deg(double rad) {
  return rad * 180.0 / M_PI;
}
double Rad(double deg) {
  return deg * M_PI / 180.0;
}

/// CIEDE2000 (Sharma, Wu and Dalal 2005), unit weights.
double DeltaE2000(const Lab& p, const Lab& q) {
  const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
  const double cBar7 = std::pow((c1 + c2) / 2.0, 7.0);
  // Stretches the a axis for weak colours: g is 0.5 when both are grey and falls towards 0 as the
  // mean chroma grows far beyond 25.
  const double g = 0.5 * (1.0 - std::sqrt(cBar7 / (cBar7 + std::pow(25.0, 7.0))));
  const double a1 = (1.0 + g) * p.a, a2 = (1.0 + g) * q.a;
  const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
  const auto hue = [](double b, double a) {
    // atan2 gives -180 to 180 degrees, so negative angles are moved up into 0..360: -90 becomes
    // 270. Grey has no hue and counts as 0.
    const double h = Deg(std::atan2(b, a));
    return a == 0.0 && b == 0.0 ? 0.0 : (h < 0.0 ? h + 360.0 : h);
  };
  const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
  double dh = 0.0;
  if (c1p * c2p != 0.0) {
    dh = h2 - h1;
    // Takes the short way round the circle: from 350 to 10 degrees the raw difference is -340,
    // which becomes 20.
    if (dh > 180.0) dh -= 360.0;
    if (dh < -180.0) dh += 360.0;
  }
  const double dL = q.l - p.l, dC = c2p - c1p;
  // Turns the hue angle into a length comparable with dL and dC; for greys it is 0, as the chroma
  // product is 0.
  const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(Rad(dh / 2.0));
  const double lBar = (p.l + q.l) / 2.0, cBarP = (c1p + c2p) / 2.0;
  // If one colour is grey its hue is 0, so the plain sum is already the hue of the other and must
  // not be halved.
  double hBar = h1 + h2;
  if (c1p * c2p != 0.0) {
    hBar = (h1 + h2) / 2.0;
    // The mean has to lie on the short arc too: 350 and 10 average to 180, which becomes 0, and 30
    // and 250 average to 140, which becomes 320.
    if (std::fabs(h1 - h2) > 180.0) hBar += hBar < 180.0 ? 180.0 : -180.0;
  }
  const double t = 1.0 - 0.17 * std::cos(Rad(hBar - 30.0)) + 0.24 * std::cos(Rad(2.0 * hBar)) +
                   0.32 * std::cos(Rad(3.0 * hBar + 6.0)) - 0.20 * std::cos(Rad(4.0 * hBar - 63.0));
  // Peaks at 30 degrees for a mean hue of 275, in the blues, and fades quickly on both sides.
  // Through rT it links the chroma and hue differences there.
  const double dTheta = 30.0 * std::exp(-std::pow((hBar - 275.0) / 25.0, 2.0));
  const double cBarP7 = std::pow(cBarP, 7.0);
  const double rC = 2.0 * std::sqrt(cBarP7 / (cBarP7 + std::pow(25.0, 7.0)));
  const double sL = 1.0 + 0.015 * std::pow(lBar - 50.0, 2.0) / std::sqrt(20.0 + std::pow(lBar - 50.0, 2.0));
  const double sC = 1.0 + 0.045 * cBarP, sH = 1.0 + 0.015 * cBarP * t;
  const double rT = -std::sin(Rad(2.0 * dTheta)) * rC;
  return std::sqrt(std::pow(dL / sL, 2.0) + std::pow(dC / sC, 2.0) + std::pow(dH / sH, 2.0) +
                   rT * (dC / sC) * (dH / sH));
}

Rgb Of(const engine::Color& c) {
  return {c.r, c.g, c.b};
}

// Sharma's published pairs: the formula is the one the threshold is meant for.
TEST(PaletteTest, TheDistanceIsCiede2000) {
  // Both colours have hues near 270 degrees, so this pair exercises the rotation term. The next
  // one is far apart, with a distance above kMinDistance.
  EXPECT_NEAR(DeltaE2000({50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}), 2.0425, 1e-4);
  EXPECT_NEAR(DeltaE2000({50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}), 27.1492, 1e-4);
  EXPECT_NEAR(DeltaE2000({60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}), 1.2644, 1e-4);
}

struct Named {
  std::string what;
  Rgb rgb;
};

/// The closest pair of `colours` (and the floor) seen with `vision`; fails below the threshold.
void ExpectApart(const std::vector<Named>& colours, Vision vision, const char* visionName) {
  // Starting j after i visits each pair once and never compares a colour with itself.
  for (size_t i = 0; i < colours.size(); ++i)
    for (size_t j = i + 1; j < colours.size(); ++j) {
      // Simulation works on sRGB, so it comes before the conversion to Lab.
      const double d =
          DeltaE2000(ToLab(Simulate(colours[i].rgb, vision)), ToLab(Simulate(colours[j].rgb, vision)));
      EXPECT_GE(d, kMinDistance) << colours[i].what << " / " << colours[j].what << " (" << visionName << ")";
    }
}

std::vector<Named> Colours(const std::vector<ColorChara>& palette, bool tiles, const Rgb& floor) {
  // The floor goes in first as an ordinary entry, so the pairwise loop compares it with each
  // character colour as well.
  std::vector<Named> out{{"floor", floor}};
  for (const ColorChara& c : palette)
    out.push_back(
        {c.material.name + (tiles ? " tiles" : " body"), Of(tiles ? c.SecondColor : c.material.color)});
  return out;
}

TEST(PaletteTest, EveryPairThatCanMeetInARaceIsClearlyApartAlsoForColourBlindPlayers) {
  engine::Scene scene;
  content::Report report;
  content::GameData data;
  ASSERT_TRUE(content::LoadGameData(scene, content::DefaultDataDir(), report, data));
  const CoreDef& def = *data.coreDef;
  const Rgb floor = Of(data.arena.tile.color);
  // With an empty palette only the floor would be left, and the loops below would pass without
  // comparing anything.
  ASSERT_FALSE(def.listColorCharacterColorBlind.empty());
  // Tiles are compared with tiles and bodies with bodies, each with the floor. The standard
  // palette is held to normal vision only, the colour-blind one to all three.
  for (bool tiles : {true, false}) {
    ExpectApart(Colours(def.listColorCharacter, tiles, floor), Vision::Normal, "normal vision");
    for (auto [vision, name] :
         {std::pair{Vision::Normal, "normal vision"}, std::pair{Vision::Deuteranopia, "deuteranopia"},
          std::pair{Vision::Protanopia, "protanopia"}})
      ExpectApart(Colours(def.listColorCharacterColorBlind, tiles, floor), vision, name);
  }
  // Owners read without colour too: every colour-blind entry marks its tiles its own way.
  std::vector<std::string> marks;
  for (const ColorChara& c : def.listColorCharacterColorBlind) {
    EXPECT_FALSE(c.tileMark.empty()) << c.material.name;
    EXPECT_EQ(std::count(marks.begin(), marks.end(), c.tileMark), 0) << c.tileMark;
    marks.push_back(c.tileMark);
  }
  EXPECT_FALSE(def.playerColor.empty()) << "the player keeps one colour";
}

class PaletteInPlayTest : public testing::DataFolderTest {};

// Attempt after attempt the player is blue; the colour-blind switch rebuilds the
// level waiting behind the menu with the other palette, whose tiles carry marks.
TEST_F(PaletteInPlayTest, ThePlayerKeepsItsColourAndTheColourBlindModeMarksTiles) {
  AppSceneOptions options;
  options.race.coreSeed = 3;
  AppScene game(options);
  game.Scene().RunFrame(1.0 / 60.0);
  for (int attempt = 0; attempt < 4; ++attempt) {
    // Fetched anew in each round, because Quit and the frame after it replace the attempt.
    const Character& player = *game.Core().CurrentPlayer()->character;
    EXPECT_EQ(player.colorChara().material.name, "Blue") << "attempt " << attempt;
    game.App().Quit();
    game.Scene().RunFrame(1.0 / 60.0);
  }
  game.Settings().SetColorBlindEnabled(true);
  // The switch takes effect in the level only once a frame has run, so the characters are read
  // after it.
  game.Scene().RunFrame(1.0 / 60.0);
  const std::vector<ColorChara>& blind = game.Core().def->listColorCharacterColorBlind;
  for (const engine::Ref<Character>& c : game.Core().Characters()) {
    ASSERT_TRUE(c);
    EXPECT_NE(std::find(blind.begin(), blind.end(), c->colorChara()), blind.end())
        << c->colorChara().material.name;
  }
  Character& player = *game.Core().CurrentPlayer()->character;
  Tile* tile = nullptr;
  // A negative idChara means no owner. The loop has no break, so the last such tile is used.
  for (const engine::Ref<Tile>& t : game.Core().CurrentZone()->listAllTiles)
    if (t && t->idChara() < 0) tile = t.Get();
  ASSERT_NE(tile, nullptr);
  ASSERT_NE(tile->mark.Get(), nullptr);
  EXPECT_FALSE(tile->mark->GetGameObject().ActiveInHierarchy()) << "a neutral tile has no mark";
  tile->CharaSetTile(&player, false);
  EXPECT_TRUE(tile->mark->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(tile->mark->sprite, player.colorChara().tileMark);
  // Null hands the tile back to nobody, and its mark must go out again.
  tile->CharaSetTile(nullptr, false);
  EXPECT_FALSE(tile->mark->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(AppSettings::kColorBlindKey, 0), 1);
  // Searching for "olor" finds both "color" and "Color", so neither spelling of the key can slip
  // into the save.
  EXPECT_EQ(ReadFile("saved_data.json").find("olor"), std::string::npos) << "not in the save record";
}

}  // namespace
}  // namespace tilerush
