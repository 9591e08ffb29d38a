#include "content/core_def_reader.h"

namespace tilerush::content {
namespace {

CharaDef AsCharaDef(const Json& j) {
  toolkit::RejectUnknownMembers(
      j, {"canLoseTileIfBridgeComplete", "canOverthrow", "stunDuration", "timeInvuStun",
          "specialAttackActive", "pointsPerSec", "pointsPerTile", "pointsMax", "minRadius", "maxRadius",
          "growSpeed", "pointsPerSecAttack", "maxRadiusForceAttack", "timeBetweenWaveWin"});
  CharaDef d;
  Optional(j, "canLoseTileIfBridgeComplete", d.canLoseTileIfBridgeComplete, AsBool);
  Optional(j, "canOverthrow", d.canOverthrow, AsBool);
  Optional(j, "stunDuration", d.stunDuration, NonNegative("stunDuration"));
  Optional(j, "timeInvuStun", d.timeInvuStun, NonNegative("timeInvuStun"));
  Optional(j, "specialAttackActive", d.specialAttackActive, AsBool);
  Optional(j, "pointsPerSec", d.pointsPerSec, NonNegative("pointsPerSec"));
  Optional(j, "pointsPerTile", d.pointsPerTile, NonNegative("pointsPerTile"));
  Optional(j, "pointsMax", d.pointsMax, Positive("pointsMax"));
  Optional(j, "minRadius", d.minRadius, NonNegative("minRadius"));
  Optional(j, "maxRadius", d.maxRadius, NonNegative("maxRadius"));
  Optional(j, "growSpeed", d.growSpeed, Positive("growSpeed"));
  Optional(j, "pointsPerSecAttack", d.pointsPerSecAttack, Positive("pointsPerSecAttack"));
  Optional(j, "maxRadiusForceAttack", d.maxRadiusForceAttack, NonNegative("maxRadiusForceAttack"));
  Optional(j, "timeBetweenWaveWin", d.timeBetweenWaveWin, Positive("timeBetweenWaveWin"));
  if (d.minRadius > d.maxRadius) throw JsonError("/maxRadius", "maxRadius must not be below minRadius");
  return d;
}

PlayerDef AsPlayerDef(const Json& j) {
  toolkit::RejectUnknownMembers(j, {"maxMoveSpeed", "moveSpeedCurve", "blink"});
  PlayerDef d;
  Optional(j, "maxMoveSpeed", d.maxMoveSpeed, Positive("maxMoveSpeed"));
  Optional(j, "moveSpeedCurve", d.moveSpeedCurve, AsCurve);
  Optional(j, "blink", d.blink, AsBool);
  return d;
}

AiDef AsAiDef(const Json& j) {
  toolkit::RejectUnknownMembers(
      j, {"maxMoveSpeed", "moveSpeedCurve", "minRatioInputAI", "minDistForMinRatioInputAI", "maxRatioInputAI",
          "maxDistForMaxRatioInputAI", "minDistBestTile", "minDistTargetTileDone", "repathDelay",
          "maxRandomPosTileTarget", "distRaycastForward"});
  AiDef d;
  Optional(j, "maxMoveSpeed", d.maxMoveSpeed, Positive("maxMoveSpeed"));
  Optional(j, "moveSpeedCurve", d.moveSpeedCurve, AsCurve);
  Optional(j, "minRatioInputAI", d.minRatioInputAI, Ratio("minRatioInputAI"));
  Optional(j, "minDistForMinRatioInputAI", d.minDistForMinRatioInputAI,
           NonNegative("minDistForMinRatioInputAI"));
  Optional(j, "maxRatioInputAI", d.maxRatioInputAI, Ratio("maxRatioInputAI"));
  Optional(j, "maxDistForMaxRatioInputAI", d.maxDistForMaxRatioInputAI,
           NonNegative("maxDistForMaxRatioInputAI"));
  Optional(j, "minDistBestTile", d.minDistBestTile, NonNegative("minDistBestTile"));
  Optional(j, "minDistTargetTileDone", d.minDistTargetTileDone, NonNegative("minDistTargetTileDone"));
  // At 0 a tile target would be dropped on the frame after it was set.
  Optional(j, "repathDelay", d.repathDelay, Positive("repathDelay"));
  Optional(j, "maxRandomPosTileTarget", d.maxRandomPosTileTarget, NonNegative("maxRandomPosTileTarget"));
  Optional(j, "distRaycastForward", d.distRaycastForward, NonNegative("distRaycastForward"));
  if (d.minDistForMinRatioInputAI > d.maxDistForMaxRatioInputAI)
    throw JsonError("/maxDistForMaxRatioInputAI", "must not be below minDistForMinRatioInputAI");
  return d;
}

ColorChara AsColorChara(const Json& j) {
  toolkit::RejectUnknownMembers(j, {"name", "material", "hightLight", "SecondColor"});
  ColorChara c;
  c.material.name = Member(j, "name", AsString);
  c.material.color = Member(j, "material", AsColor);
  c.hightLight = Member(j, "hightLight", AsColor);
  c.SecondColor = Member(j, "SecondColor", AsColor);
  return c;
}

LayerTable AsLayers(const Json& j) {
  toolkit::RequireObject(j);
  LayerTable table;
  for (auto it = j.begin(); it != j.end(); ++it) {
    try {
      const int32_t layer = AsInt(it.value());
      if (layer >= 12) throw JsonError("", "layers 12 and up belong to the characters");
      if (!table.Set(it.key(), layer))
        throw JsonError("", "layer " + std::to_string(layer) + " is outside 0-31");
    } catch (const JsonError& e) {
      throw e.Within(it.key());
    }
  }
  return table;
}

TileDesc AsTileDesc(const Json& j, const LayerTable& layers) {
  toolkit::RejectUnknownMembers(
      j, {"size", "color", "timeAnimColor", "colorAnim", "blinkTime", "blinkAnim", "layer"});
  TileDesc t;
  Optional(j, "size", t.size, [](const Json& v) {
    const engine::Vector3 s = AsVector3(v);
    if (!(s.x > 0 && s.y > 0 && s.z > 0)) throw JsonError("", "a size must be positive on every axis");
    return s;
  });
  Optional(j, "color", t.color, AsColor);
  Optional(j, "timeAnimColor", t.timeAnimColor, NonNegative("timeAnimColor"));
  Optional(j, "colorAnim", t.colorAnim, AsCurve);
  Optional(j, "blinkTime", t.blinkTime, Positive("blinkTime"));
  Optional(j, "blinkAnim", t.blinkAnim, AsCurve);
  Optional(j, "layer", t.layer, [&](const Json& v) { return layers.Read(v); });
  return t;
}

ArenaStyle AsStyle(const Json& j, const LayerTable& layers) {
  toolkit::RejectUnknownMembers(
      j, {"floorColor", "wallColor", "decorColor", "doorColor", "floorLayer", "wallLayer", "triggerLayer"});
  ArenaStyle s;
  auto layer = [&](const Json& v) { return layers.Read(v); };
  Optional(j, "floorColor", s.floorColor, AsColor);
  Optional(j, "wallColor", s.wallColor, AsColor);
  Optional(j, "decorColor", s.decorColor, AsColor);
  Optional(j, "doorColor", s.doorColor, AsColor);
  Optional(j, "floorLayer", s.floorLayer, layer);
  Optional(j, "wallLayer", s.wallLayer, layer);
  Optional(j, "triggerLayer", s.triggerLayer, layer);
  return s;
}

/// Whole points, kept small enough that a long run cannot overflow the score.
int32_t AsPoints(const Json& j) {
  const int32_t points = AsInt(j);
  if (points < 0 || points > 100000) throw JsonError("", "points must lie in [0, 100000]");
  return points;
}

ScoreDef AsScoreDef(const Json& j) {
  toolkit::RejectUnknownMembers(j, {"pointsPerTile", "pointsPerStun", "pointsByPlace"});
  ScoreDef d;
  Optional(j, "pointsPerTile", d.pointsPerTile, AsPoints);
  Optional(j, "pointsPerStun", d.pointsPerStun, AsPoints);
  Optional(j, "pointsByPlace", d.pointsByPlace, [](const Json& a) {
    std::vector<int32_t> points;
    ForEach(a, [&](const Json& p, size_t) { points.push_back(AsPoints(p)); });
    return points;
  });
  return d;
}

}  // namespace

CoreDefData ReadCoreDef(const Json& j) {
  toolkit::RequireObject(j);
  toolkit::RejectUnknownMembers(
      j, {"layers", "forceStunAI", "charaDef", "playerDef", "ai", "tile", "arena", "listColorCharacter",
          "layersNavMesh", "sectionEndingDuration", "sectionTransitionDuration", "maxReviveDuration",
          "currencies", "showHumanHand", "score"});
  CoreDefData data;
  data.def = std::make_shared<CoreDef>();
  CoreDef& d = *data.def;
  Optional(j, "layers", data.arena.layers, AsLayers);
  const LayerTable& layers = data.arena.layers;
  Optional(j, "forceStunAI", d.forceStunAI, AsBool);
  Optional(j, "charaDef", d.charaDef, AsCharaDef);
  Optional(j, "playerDef", d.playerDef, AsPlayerDef);
  Optional(j, "ai", d.ai, AsAiDef);
  Optional(j, "tile", data.arena.tile, [&](const Json& v) { return AsTileDesc(v, layers); });
  Optional(j, "arena", data.arena.style, [&](const Json& v) { return AsStyle(v, layers); });
  d.listColorCharacter = Member(j, "listColorCharacter", [](const Json& a) {
    std::vector<ColorChara> palette;
    ForEach(a, [&](const Json& c, size_t) { palette.push_back(AsColorChara(c)); });
    if (palette.empty()) throw JsonError("", "the palette needs at least one colour");
    return palette;
  });
  d.layersNavMesh = Member(j, "layersNavMesh", [&](const Json& a) {
    engine::LayerMask mask;
    ForEach(a, [&](const Json& l, size_t) { mask = mask | engine::LayerMask::Of(layers.Read(l)); });
    if (mask == engine::LayerMask::None()) throw JsonError("", "no layer to bake the navigation mesh from");
    return mask;
  });
  Optional(j, "sectionEndingDuration", d.sectionEndingDuration, NonNegative("sectionEndingDuration"));
  Optional(j, "sectionTransitionDuration", d.sectionTransitionDuration,
           NonNegative("sectionTransitionDuration"));
  Optional(j, "maxReviveDuration", d.maxReviveDuration, NonNegative("maxReviveDuration"));
  Optional(j, "currencies", d.currencies, [](const Json& c) {
    toolkit::RejectUnknownMembers(c, {"currencyMultiplier"});
    CoreCurrenciesDef def;
    Optional(c, "currencyMultiplier", def.currencyMultiplier, [](const Json& v) {
      const int32_t m = AsInt(v);
      if (m < 0 || m > 1000) throw JsonError("", "currencyMultiplier must lie in [0, 1000]");
      return m;
    });
    return def;
  });
  Optional(j, "showHumanHand", d.showHumanHand, AsBool);
  Optional(j, "score", d.score, AsScoreDef);
  return data;
}

}  // namespace tilerush::content
