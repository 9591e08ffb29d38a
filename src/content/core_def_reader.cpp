/*
 * Builds a CoreDef and an ArenaContext from the core definitions JSON. ReadCoreDef lists the
 * top-level members and passes nested objects to small readers, which start from a record's
 * defaults, overwrite what the file gives and check values against each other. The order of that
 * list carries data: the layer table serves the tile, the arena and the navigation mesh, the base
 * AI record serves the AI steps, and the number of steps bounds the AI curve. The player's colour
 * is checked last, against the finished palettes. A fault leaves as a JsonError, and then no
 * result is returned.
 */
#include "content/core_def_reader.h"

#include <fmt/format.h>

#include <algorithm>

namespace tilerush::content {
namespace {

CharaDef AsCharaDef(const Json& j) {
  CharaDef d;
  ReadMembers(j, {
                     Optional("canLoseTileIfBridgeComplete", d.canLoseTileIfBridgeComplete, AsBool),
                     Optional("canOverthrow", d.canOverthrow, AsBool),
                     Optional("stunDuration", d.stunDuration, NonNegative()),
                     Optional("timeInvuStun", d.timeInvuStun, NonNegative()),
                     Optional("specialAttackActive", d.specialAttackActive, AsBool),
                     Optional("pointsPerSec", d.pointsPerSec, NonNegative()),
                     Optional("pointsPerTile", d.pointsPerTile, NonNegative()),
                     Optional("pointsMax", d.pointsMax, Positive()),
                     Optional("minRadius", d.minRadius, NonNegative()),
                     Optional("maxRadius", d.maxRadius, NonNegative()),
                     Optional("growSpeed", d.growSpeed, Positive()),
                     Optional("pointsPerSecAttack", d.pointsPerSecAttack, Positive()),
                     Optional("maxRadiusForceAttack", d.maxRadiusForceAttack, NonNegative()),
                     Optional("timeBetweenWaveWin", d.timeBetweenWaveWin, Positive()),
                     Optional("minChargeToLaunch", d.minChargeToLaunch, Ratio()),
                     Optional("launchCooldown", d.launchCooldown, NonNegative()),
                 });
  // Checked on the merged record, so a file that gives only minRadius can clash with the default
  // maxRadius. Equal radii pass; a minimum of 2.0 with a maximum of 1.5 does not.
  if (d.minRadius > d.maxRadius) throw JsonError("/maxRadius", "maxRadius must not be below minRadius");
  return d;
}

PlayerDef AsPlayerDef(const Json& j) {
  PlayerDef d;
  ReadMembers(j, {
                     Optional("maxMoveSpeed", d.maxMoveSpeed, Positive()),
                     Optional("moveSpeedCurve", d.moveSpeedCurve, AsCurve),
                     Optional("blink", d.blink, AsBool),
                 });
  return d;
}

/// An AI record; a difficulty step reads its values over the base record.
AiDef AsAiDef(const Json& j, const AiDef& base = {}) {
  // Copying base first lets a step give only what differs: with a base maxMoveSpeed of 5, a step
  // that holds just "reactionDelay" still has 5. A "name" is accepted as a label and not stored.
  AiDef d = base;
  ReadMembers(j, {
                     Optional("maxMoveSpeed", d.maxMoveSpeed, Positive()),
                     Optional("moveSpeedCurve", d.moveSpeedCurve, AsCurve),
                     Optional("minRatioInputAI", d.minRatioInputAI, Ratio()),
                     Optional("minDistForMinRatioInputAI", d.minDistForMinRatioInputAI, NonNegative()),
                     Optional("maxRatioInputAI", d.maxRatioInputAI, Ratio()),
                     Optional("maxDistForMaxRatioInputAI", d.maxDistForMaxRatioInputAI, NonNegative()),
                     Optional("minDistBestTile", d.minDistBestTile, NonNegative()),
                     Optional("minDistTargetTileDone", d.minDistTargetTileDone, NonNegative()),
                     // At 0 a tile target would be dropped on the frame after it was set.
                     Optional("repathDelay", d.repathDelay, Positive()),
                     Optional("maxRandomPosTileTarget", d.maxRandomPosTileTarget, NonNegative()),
                     Optional("distRaycastForward", d.distRaycastForward, NonNegative()),
                     Optional("reactionDelay", d.reactionDelay, NonNegative()),
                     Optional("nearTileShare", d.nearTileShare, Ratio()),
                     Optional("useSpecialAttack", d.useSpecialAttack, AsBool),
                     Optional("attackMinCharge", d.attackMinCharge, Ratio()),
                     Optional("attackReach", d.attackReach, Ratio()),
                     Ignored("name"),
                 });
  // Runs for steps too, on inherited values: over a base with distances 1 and 6, a step that
  // lowers only the maximum to 0.5 is refused, as 1 > 0.5.
  if (d.minDistForMinRatioInputAI > d.maxDistForMaxRatioInputAI)
    throw JsonError("/maxDistForMaxRatioInputAI", "must not be below minDistForMinRatioInputAI");
  return d;
}

// The JSON names do not map one to one onto fields: "name" and "material" both fill c.material, as
// its name and its colour. CheckPlayerColor looks that name up, so playerColor has to match it
// letter for letter.
ColorChara AsColorChara(const Json& j) {
  ColorChara c;
  ReadMembers(j, {
                     Required("name", c.material.name, AsString),
                     Required("material", c.material.color, AsColor),
                     Required("hightLight", c.hightLight, AsColor),
                     Required("SecondColor", c.SecondColor, AsColor),
                     Optional("tileMark", c.tileMark, AsString),
                 });
  return c;
}

LayerTable AsLayers(const Json& j) {
  // The keys are names chosen by the file, so a fixed member list does not fit and the object is
  // walked by hand. The check comes first because it.key() has a meaning only for an object.
  toolkit::RequireObject(j);
  LayerTable table;
  for (auto it = j.begin(); it != j.end(); ++it) {
    // Faults raised inside do not know which layer they belong to. They are caught and thrown
    // again with the key, which places the fault at that layer rather than at the whole table.
    try {
      const int32_t layer = AsInt(it.value());
      // Tested before Set, so the table never receives a number from the characters' range: 11 is
      // the highest a file can name here, and 12 is refused.
      if (layer >= 12) throw JsonError("", "layers 12 and up belong to the characters");
      if (!table.Set(it.key(), layer))
        throw JsonError("", "layer " + std::to_string(layer) + " is outside 0-31");
    } catch (const JsonError& e) {
      throw e.Within(it.key());
    }
  }
  return table;
}

// The table must already hold the file's names, since the tile's "layer" is looked up in it.
TileDesc AsTileDesc(const Json& j, const LayerTable& layers) {
  TileDesc t;
  ReadMembers(j, {
                     Optional("size", t.size,
                              [](const Json& v) {
                                // The check sits in the member's own reader, so the fault lands on
                                // "size" and not on the whole tile. One axis at 0 is enough to
                                // refuse it.
                                const engine::Vector3 s = AsVector3(v);
                                if (!(s.x > 0 && s.y > 0 && s.z > 0))
                                  throw JsonError("", "a size must be positive on every axis");
                                return s;
                              }),
                     Optional("color", t.color, AsColor),
                     Optional("timeAnimColor", t.timeAnimColor, NonNegative()),
                     Optional("colorAnim", t.colorAnim, AsCurve),
                     Optional("blinkTime", t.blinkTime, Positive()),
                     Optional("blinkAnim", t.blinkAnim, AsCurve),
                     Optional("layer", t.layer, [&](const Json& v) { return layers.Read(v); }),
                     Optional("bridgeFillStep", t.bridgeFillStep,
                              [](const Json& v) { return InRange(AsFloat(v), 0.0f, 1.0f); }),
                 });
  return t;
}

// Like the tile, the style looks up layers and so depends on a filled table. A colour or layer
// left out keeps ArenaStyle's default.
ArenaStyle AsStyle(const Json& j, const LayerTable& layers) {
  ArenaStyle s;
  auto layer = [&](const Json& v) { return layers.Read(v); };
  ReadMembers(j, {
                     Optional("floorColor", s.floorColor, AsColor),
                     Optional("wallColor", s.wallColor, AsColor),
                     Optional("decorColor", s.decorColor, AsColor),
                     Optional("doorColor", s.doorColor, AsColor),
                     Optional("floorLayer", s.floorLayer, layer),
                     Optional("wallLayer", s.wallLayer, layer),
                     Optional("triggerLayer", s.triggerLayer, layer),
                 });
  return s;
}

/// The player's colour names an entry of each palette there is.
void CheckPlayerColor(const CoreDef& d) {
  // No colour chosen, so there is nothing to look up.
  if (d.playerColor.empty()) return;
  // An empty palette counts as a match, which lets a file leave out the colour-blind palette. When
  // that palette is given it must hold the colour too: "Blue" found in the first palette alone is
  // refused.
  const auto has = [&d](const std::vector<ColorChara>& palette) {
    return palette.empty() || std::any_of(palette.begin(), palette.end(), [&d](const ColorChara& c) {
             return c.material.name == d.playerColor;
           });
  };
  if (!has(d.listColorCharacter))
    throw JsonError("/playerColor", "\"" + d.playerColor + "\" is no colour of listColorCharacter");
  if (!has(d.listColorCharacterColorBlind))
    throw JsonError("/playerColor", "\"" + d.playerColor + "\" is no colour of listColorCharacterColorBlind");
}

// The message turns an empty list into a fault, so a palette given in the file holds at least one
// colour.
std::vector<ColorChara> AsPalette(const Json& a) {
  return AsList(a, AsColorChara, "the palette needs at least one colour");
}

engine::LayerMask AsNavMeshLayers(const Json& a, const LayerTable& layers) {
  engine::LayerMask mask;
  // The entries are merged into one mask. Each goes to the table as it is, without the
  // "characters" shorthand that the character files have.
  ForEach(a, [&](const Json& l, size_t) { mask = mask | engine::LayerMask::Of(layers.Read(l)); });
  if (mask == engine::LayerMask::None()) throw JsonError("", "no layer to bake the navigation mesh from");
  return mask;
}

// The entries of "steps" are indices, from 0, into a list of stepCount AI steps. The caller passes
// the length of aiSteps, so that list has to be read before the curve.
AiCurve AsAiCurve(const Json& j, size_t stepCount) {
  AiCurve curve;
  const auto step = [stepCount](const Json& v) {
    const int32_t s = AsInt(v);
    // The negative test comes first, so the cast to size_t only sees values it preserves. With a
    // stepCount of 3 the steps 0, 1 and 2 pass; with 0 none does, so a curve without AI steps is
    // refused.
    if (s < 0 || static_cast<size_t>(s) >= stepCount)
      throw JsonError("", fmt::format("no AI step {} (aiSteps holds {})", s, stepCount));
    return s;
  };
  ReadMembers(j, {
                     Required("steps", curve.steps,
                              [&](const Json& a) { return AsList(a, step, "the curve needs a step"); }),
                     Optional("repeatFrom", curve.repeatFrom, IntInRange(0, 100000)),
                     Optional("risePerRepeat", curve.risePerRepeat, NonNegative()),
                     Ignored("comment"),
                 });
  // Here the index is into the curve's own steps: with four entries, 3 is the last one allowed.
  // IntInRange keeps a value from the file at 0 or more, so the cast does not wrap it.
  if (static_cast<size_t>(curve.repeatFrom) >= curve.steps.size())
    throw JsonError("/repeatFrom", "must name an entry of steps");
  // The highest valid step index, 4 for five AI steps. It cannot become -1, because with a
  // stepCount of 0 the first entry of "steps" has already thrown.
  curve.topStep = static_cast<int32_t>(stepCount) - 1;
  return curve;
}

EasingDef AsEasing(const Json& j) {
  EasingDef easing;
  ReadMembers(j, {
                     Optional("stepsDown", easing.stepsDown,
                              [](const Json& a) { return AsList(a, IntInRange(0, 1000)); }),
                     Optional("newSectionFrom", easing.newSectionFrom, IntInRange(0, 1000)),
                     Ignored("comment"),
                 });
  // Each entry must be at least the one before it. [0, 1, 1, 3] passes; [0, 2, 1] fails at
  // /stepsDown/2, since 1 < 2. Starting at 1 lets a list of one entry or none through.
  for (size_t i = 1; i < easing.stepsDown.size(); ++i)
    if (easing.stepsDown[i] < easing.stepsDown[i - 1])
      throw JsonError("/stepsDown/" + std::to_string(i),
                      "a longer losing streak must not ease less than a shorter one");
  return easing;
}

// A "comment" is accepted and dropped, here as in the curve and the easing, so these objects can
// carry notes.
ReviveDef AsRevive(const Json& j) {
  ReviveDef revive;
  ReadMembers(j, {
                     Optional("tileShare", revive.tileShare, Ratio()),
                     Optional("shieldTime", revive.shieldTime, NonNegative()),
                     Optional("charge", revive.charge, Ratio()),
                     Optional("holdRivalsTime", revive.holdRivalsTime, NonNegative()),
                     Optional("takeDoor", revive.takeDoor, AsBool),
                     Ignored("comment"),
                 });
  return revive;
}

CoreCurrenciesDef AsCurrencies(const Json& j) {
  CoreCurrenciesDef def;
  ReadMembers(j, {Optional("currencyMultiplier", def.currencyMultiplier, IntInRange(0, 1000))});
  return def;
}

// Whole points, small enough that a long run cannot overflow the score.
ScoreDef AsScoreDef(const Json& j) {
  ScoreDef d;
  // One reader serves every member, so the same range holds for a tile, a stun and each entry of
  // "pointsByPlace".
  const auto points = IntInRange(0, 100000);
  ReadMembers(
      j, {
             Optional("pointsPerTile", d.pointsPerTile, points),
             Optional("pointsPerStun", d.pointsPerStun, points),
             Optional("pointsByPlace", d.pointsByPlace, [&](const Json& a) { return AsList(a, points); }),
         });
  return d;
}

}  // namespace

CoreDefData ReadCoreDef(const Json& j) {
  CoreDefData data;
  // The record is created before reading, and d refers straight into it. The readers below capture
  // d and data by reference, which holds because ReadMembers finishes before data is returned.
  data.def = std::make_shared<CoreDef>();
  CoreDef& d = *data.def;
  // The layer names come first: the tile, the arena and the navigation mesh name layers.
  const LayerTable& layers = data.arena.layers;
  // Readers look at earlier results when they run, not when the list is built: d.ai is the file's
  // base record once "aiSteps" is read, and d.aiSteps.size() is the new count once "aiCurve" is.
  // Moving "ai" below "aiSteps", or "aiSteps" below "aiCurve", would make them work from defaults.
  // "ai" is wrapped in a lambda because a function passed as a value loses its default argument.
  ReadMembers(
      j,
      {
          Optional("layers", data.arena.layers, AsLayers),
          Optional("forceStunAI", d.forceStunAI, AsBool),
          Optional("charaDef", d.charaDef, AsCharaDef),
          Optional("playerDef", d.playerDef, AsPlayerDef),
          Optional("ai", d.ai, [](const Json& v) { return AsAiDef(v); }),
          Optional("aiSteps", d.aiSteps,
                   [&](const Json& a) { return AsList(a, [&](const Json& s) { return AsAiDef(s, d.ai); }); }),
          Optional("aiCurve", d.aiCurve, [&](const Json& v) { return AsAiCurve(v, d.aiSteps.size()); }),
          Optional("easing", d.easing, AsEasing),
          Optional("revive", d.revive, AsRevive),
          Optional("tile", data.arena.tile, [&](const Json& v) { return AsTileDesc(v, layers); }),
          Optional("arena", data.arena.style, [&](const Json& v) { return AsStyle(v, layers); }),
          Required("listColorCharacter", d.listColorCharacter, AsPalette),
          Optional("listColorCharacterColorBlind", d.listColorCharacterColorBlind, AsPalette),
          Optional("playerColor", d.playerColor, AsString),
          Required("layersNavMesh", d.layersNavMesh,
                   [&](const Json& a) { return AsNavMeshLayers(a, layers); }),
          Optional("sectionEndingDuration", d.sectionEndingDuration, NonNegative()),
          Optional("sectionTransitionDuration", d.sectionTransitionDuration, NonNegative()),
          Optional("maxReviveDuration", d.maxReviveDuration, Positive()),
          Optional("currencies", d.currencies, AsCurrencies),
          Optional("showHumanHand", d.showHumanHand, AsBool),
          Optional("score", d.score, AsScoreDef),
      });
  // Waits until the colour and both palettes are read, so their places in the list above do not
  // matter to it.
  CheckPlayerColor(d);
  return data;
}

}  // namespace tilerush::content
