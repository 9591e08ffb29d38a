#include "content/section_reader.h"

#include <set>

namespace tilerush::content {
namespace {

/// Far beyond any section; keeps every size and position a bake and a grid can handle.
constexpr float kMaxExtent = 10000.0f;
/// Tiles of one section, all grids together.
constexpr int64_t kMaxSectionTiles = 20000;

engine::Vector3 AsPoint(const Json& j) {
  const engine::Vector3 v = AsVector3(j);
  for (const float c : {v.x, v.y, v.z})
    if (!(c >= -kMaxExtent && c <= kMaxExtent))
      throw JsonError("", "a coordinate must lie in [-10000, 10000], found " + std::to_string(c));
  return v;
}

engine::Vector3 AsSize(const Json& j) {
  const engine::Vector3 v = AsPoint(j);
  if (!(v.x > 0 && v.y > 0 && v.z > 0)) throw JsonError("", "a size must be positive on every axis");
  return v;
}

int AsPositiveInt(const Json& j) {
  const int v = AsInt(j);
  if (v < 1) throw JsonError("", "expected a positive integer, found " + std::to_string(v));
  return v;
}

int AsNonNegativeInt(const Json& j) {
  const int v = AsInt(j);
  if (v < 0) throw JsonError("", "expected 0 or more, found " + std::to_string(v));
  return v;
}

BoxDesc ReadBox(const Json& j, const ArenaContext& ctx, const engine::Color& color, int layer,
                bool collider) {
  toolkit::RejectUnknownMembers(
      j, {"name", "position", "size", "rotation", "color", "layer", "collider", "visible"});
  BoxDesc box;
  box.color = color;
  box.layer = layer;
  box.collider = collider;
  Optional(j, "name", box.name, AsString);
  box.position = Member(j, "position", AsPoint);
  box.size = Member(j, "size", AsSize);
  Optional(j, "rotation", box.yawDegrees, AsFloat);
  Optional(j, "color", box.color, AsColor);
  Optional(j, "layer", box.layer, [&](const Json& v) { return ctx.layers.Read(v); });
  Optional(j, "collider", box.collider, AsBool);
  Optional(j, "visible", box.visible, AsBool);
  return box;
}

std::vector<BoxDesc> ReadBoxes(const Json& object, std::string_view name, const ArenaContext& ctx,
                               const engine::Color& color, int layer, bool collider) {
  std::vector<BoxDesc> boxes;
  const auto it = object.find(name);
  if (it == object.end()) return boxes;
  try {
    ForEach(*it, [&](const Json& b, size_t) { boxes.push_back(ReadBox(b, ctx, color, layer, collider)); });
  } catch (const JsonError& e) {
    throw e.Within(name);
  }
  return boxes;
}

ColliderDesc AsCollider(const Json& j) {
  toolkit::RejectUnknownMembers(j, {"center", "size"});
  return {Member(j, "center", AsPoint), Member(j, "size", AsSize)};
}

GridDesc AsGrid(const Json& j, const ArenaContext& ctx) {
  toolkit::RejectUnknownMembers(j, {"position", "xCount", "zCount", "spacing", "sizeTile", "endLevel"});
  GridDesc g;
  g.sizeTile = ctx.tile.size;
  g.position = Member(j, "position", AsPoint);
  g.xCount = Member(j, "xCount", AsPositiveInt);
  g.zCount = Member(j, "zCount", AsPositiveInt);
  Optional(j, "spacing", g.spacing,
           [](const Json& v) { return InRange(AsFloat(v), 0.1f, 100.0f, "spacing"); });
  Optional(j, "sizeTile", g.sizeTile, AsSize);
  Optional(j, "endLevel", g.endLevel, AsBool);
  if (static_cast<int64_t>(g.xCount) * g.zCount > 10000)
    throw JsonError("", "a grid holds at most 10000 tiles");
  return g;
}

BridgeDesc AsBridge(const Json& j, const ArenaContext& ctx) {
  toolkit::RejectUnknownMembers(j, {"tiles", "size", "color", "useInGameplay", "zone"});
  BridgeDesc b;
  b.size = ctx.tile.size;
  b.color = ctx.tile.color;
  b.tiles = Member(j, "tiles", [](const Json& a) {
    std::vector<engine::Vector3> tiles;
    ForEach(a, [&](const Json& t, size_t) { tiles.push_back(AsPoint(t)); });
    if (tiles.empty()) throw JsonError("", "a bridge needs at least one tile");
    return tiles;
  });
  Optional(j, "size", b.size, AsSize);
  Optional(j, "color", b.color, AsColor);
  Optional(j, "useInGameplay", b.useInGameplay, AsBool);
  int zone = 0;
  if (Optional(j, "zone", zone, AsInt)) b.zone = zone;
  return b;
}

DoorDesc AsDoor(const Json& j, const ArenaContext& ctx) {
  toolkit::RejectUnknownMembers(
      j, {"position", "rotation", "approach", "trigger", "barrier", "blocker", "reset", "bridge", "parts",
          "walls", "floors", "hiddenForNav", "shownForNav"});
  const ArenaStyle& s = ctx.style;
  DoorDesc d;
  d.position = Member(j, "position", AsPoint);
  Optional(j, "rotation", d.yawDegrees, AsFloat);
  d.approach = Member(j, "approach", AsPoint);
  d.trigger = Member(j, "trigger", AsCollider);
  d.barrier = Member(j, "barrier", AsCollider);
  d.blocker = Member(j, "blocker", AsCollider);
  d.reset = Member(j, "reset", AsCollider);
  d.bridge = Member(j, "bridge", [&](const Json& b) { return AsBridge(b, ctx); });
  d.parts = ReadBoxes(j, "parts", ctx, s.doorColor, 0, false);
  if (d.parts.empty()) throw JsonError("/parts", "a door needs at least one visible part");
  d.walls = ReadBoxes(j, "walls", ctx, s.wallColor, s.wallLayer, true);
  d.floors = ReadBoxes(j, "floors", ctx, s.floorColor, s.floorLayer, true);
  d.hiddenForNav = ReadBoxes(j, "hiddenForNav", ctx, s.decorColor, 0, true);
  d.shownForNav = ReadBoxes(j, "shownForNav", ctx, s.floorColor, s.floorLayer, true);
  return d;
}

ZoneDesc AsZone(const Json& j, const ArenaContext& ctx) {
  toolkit::RejectUnknownMembers(j, {"id", "nbrTileNeed", "position", "grids", "doors", "nextZone", "winZone",
                                    "floors", "walls", "decor", "hiddenForNav"});
  const ArenaStyle& s = ctx.style;
  ZoneDesc z;
  z.id = Member(j, "id", AsInt);
  z.nbrTileNeed = Member(j, "nbrTileNeed", AsNonNegativeInt);
  Optional(j, "position", z.position, AsPoint);
  if (const auto it = j.find("grids"); it != j.end()) {
    try {
      ForEach(*it, [&](const Json& g, size_t) { z.grids.push_back(AsGrid(g, ctx)); });
    } catch (const JsonError& e) {
      throw e.Within("grids");
    }
  }
  if (const auto it = j.find("doors"); it != j.end()) {
    try {
      ForEach(*it, [&](const Json& d, size_t i) {
        z.doors.push_back(AsDoor(d, ctx));
        z.doors.back().pointer = "/doors/" + std::to_string(i);
      });
    } catch (const JsonError& e) {
      throw e.Within("doors");
    }
  }
  int next = 0;
  if (Optional(j, "nextZone", next, AsInt)) z.nextZone = next;
  engine::Vector3 win;
  if (Optional(j, "winZone", win, AsPoint)) z.winZone = win;
  z.floors = ReadBoxes(j, "floors", ctx, s.floorColor, s.floorLayer, true);
  z.walls = ReadBoxes(j, "walls", ctx, s.wallColor, s.wallLayer, true);
  z.decor = ReadBoxes(j, "decor", ctx, s.decorColor, 0, false);
  z.hiddenForNav = ReadBoxes(j, "hiddenForNav", ctx, s.decorColor, s.wallLayer, true);
  if (!z.doors.empty() && !z.nextZone) throw JsonError("/nextZone", "a zone with doors needs a next zone");
  if (z.doors.empty() && z.nextZone)
    throw JsonError("/doors", "a zone with a next zone needs doors to reach it");
  if (!z.doors.empty() && z.nbrTileNeed < 1)
    throw JsonError("/nbrTileNeed", "a zone with doors needs at least 1 tile");
  return z;
}

void CheckZoneLinks(const SectionDesc& section) {
  std::set<int> ids;
  int wins = 0;
  for (size_t i = 0; i < section.zones.size(); ++i) {
    const ZoneDesc& z = section.zones[i];
    const std::string at = "/zones/" + std::to_string(i);
    if (!ids.insert(z.id).second)
      throw JsonError(at + "/id", "zone id " + std::to_string(z.id) + " is used twice");
    if (z.winZone) ++wins;
  }
  for (size_t i = 0; i < section.zones.size(); ++i) {
    const ZoneDesc& z = section.zones[i];
    const std::string at = "/zones/" + std::to_string(i);
    if (z.nextZone && section.ZoneIndex(*z.nextZone) < 0)
      throw JsonError(at + "/nextZone", "no zone has the id " + std::to_string(*z.nextZone));
    if (z.nextZone && *z.nextZone == z.id) throw JsonError(at + "/nextZone", "a zone cannot lead to itself");
  }
  if (wins == 0) throw JsonError("/zones", "no zone holds a win zone");
}

}  // namespace

SectionDesc ReadSection(const Json& j, const std::string& name, const std::string& file,
                        const ArenaContext& ctx) {
  toolkit::RequireObject(j);
  toolkit::RejectUnknownMembers(
      j, {"difficulty", "testRepeatCount", "spawnPoints", "floors", "walls", "decor", "zones", "comment"});
  const ArenaStyle& s = ctx.style;
  SectionDesc section;
  section.name = name;
  section.file = file;
  section.difficulty = Member(j, "difficulty", AsInt);
  Optional(j, "testRepeatCount", section.testRepeatCount, AsInt);
  section.spawnPoints = Member(j, "spawnPoints", [](const Json& a) {
    std::vector<engine::Vector3> points;
    ForEach(a, [&](const Json& p, size_t) { points.push_back(AsPoint(p)); });
    if (points.empty()) throw JsonError("", "a section needs at least one spawn point");
    if (points.size() > 20)
      throw JsonError("", "at most 20 spawn points (one physics layer each from 12 up)");
    return points;
  });
  section.floors = ReadBoxes(j, "floors", ctx, s.floorColor, s.floorLayer, true);
  section.walls = ReadBoxes(j, "walls", ctx, s.wallColor, s.wallLayer, true);
  section.decor = ReadBoxes(j, "decor", ctx, s.decorColor, 0, false);
  Member(j, "zones", [&](const Json& a) {
    ForEach(a, [&](const Json& z, size_t i) {
      section.zones.push_back(AsZone(z, ctx));
      section.zones.back().pointer = "/zones/" + std::to_string(i);
    });
    if (section.zones.empty()) throw JsonError("", "a section needs at least one zone");
    return 0;
  });
  CheckZoneLinks(section);
  int64_t tiles = 0;
  for (const ZoneDesc& z : section.zones)
    for (const GridDesc& g : z.grids) tiles += static_cast<int64_t>(g.xCount) * g.zCount;
  if (tiles > kMaxSectionTiles)
    throw JsonError("/zones", "a section holds at most " + std::to_string(kMaxSectionTiles) +
                                  " tiles, found " + std::to_string(tiles));
  return section;
}

}  // namespace tilerush::content
