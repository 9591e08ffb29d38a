/*
 * Parses a section file into a SectionDesc and refuses it with a JsonError at the first broken
 * rule. Reading goes from the outside in: ReadSection reads zones, zones read grids and doors, and
 * doors read their colliders, bridge and boxes. Defaults from the arena style are put in place
 * before the members are read, so a value in the file simply replaces them. Rules about one object
 * are checked as soon as it is read, and those that span zones, such as links and the total tile
 * count, once the whole section is there. The section builder relies on these checks and does not
 * repeat them.
 */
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
  // Written as a negated range test so that NaN fails as well: every comparison with NaN is false,
  // and the plain form (c < min || c > max) would let it through.
  for (const float c : {v.x, v.y, v.z})
    if (!(c >= -kMaxExtent && c <= kMaxExtent))
      throw JsonError("", "a coordinate must lie in [-10000, 10000], found " + std::to_string(c));
  return v;
}

engine::Vector3 AsSize(const Json& j) {
  const engine::Vector3 v = AsPoint(j);
  // AsPoint has already capped each axis at 10000. Zero is refused too, since a box's size becomes
  // its scale and would flatten it.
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
  // The look passed in is only a starting point. ReadMembers overwrites it for the members the box
  // gives, so a wall with its own "color" keeps the wall layer.
  BoxDesc box;
  box.color = color;
  box.layer = layer;
  box.collider = collider;
  ReadMembers(j, {
                     Optional("name", box.name, AsString),
                     Required("position", box.position, AsPoint),
                     Required("size", box.size, AsSize),
                     Optional("rotation", box.yawDegrees, AsFloat),
                     Optional("color", box.color, AsColor),
                     Optional("layer", box.layer, [&](const Json& v) { return ctx.layers.Read(v); }),
                     Optional("collider", box.collider, AsBool),
                     Optional("visible", box.visible, AsBool),
                 });
  return box;
}

/// A member listing boxes that take the given look unless they say otherwise.
toolkit::JsonMember Boxes(std::string_view name, std::vector<BoxDesc>& out, const ArenaContext& ctx,
                          const engine::Color& color, int layer, bool collider) {
  // The callable is kept in the returned member and runs after this function has ended, so colour,
  // layer and collider flag are copied. ctx and out are references and must outlive the
  // ReadMembers call.
  return Optional(name, out, [&ctx, color, layer, collider](const Json& a) {
    return AsList(a, [&](const Json& b) { return ReadBox(b, ctx, color, layer, collider); });
  });
}

ColliderDesc AsCollider(const Json& j) {
  ColliderDesc c;
  ReadMembers(j, {
                     Required("center", c.center, AsPoint),
                     Required("size", c.size, AsSize),
                 });
  return c;
}

GridDesc AsGrid(const Json& j, const ArenaContext& ctx) {
  GridDesc g;
  // The style's tile size replaces the struct's default, so a grid without "sizeTile" matches the
  // other tiles of the arena.
  g.sizeTile = ctx.tile.size;
  ReadMembers(
      j, {
             Required("position", g.position, AsPoint),
             Required("xCount", g.xCount, AsPositiveInt),
             Required("zCount", g.zCount, AsPositiveInt),
             Optional("spacing", g.spacing, [](const Json& v) { return InRange(AsFloat(v), 0.1f, 100.0f); }),
             Optional("sizeTile", g.sizeTile, AsSize),
             Optional("endLevel", g.endLevel, AsBool),
         });
  // Widened before multiplying: two large counts such as 100000 and 100000 give 10^10, which does
  // not fit an int. A grid of 100 by 100 is just allowed; 101 by 100 is not.
  if (static_cast<int64_t>(g.xCount) * g.zCount > 10000)
    throw JsonError("", "a grid holds at most 10000 tiles");
  return g;
}

std::vector<engine::Vector3> AsBridgeTiles(const Json& a) {
  return AsList(a, AsPoint, "a bridge needs at least one tile");
}

BridgeDesc AsBridge(const Json& j, const ArenaContext& ctx) {
  BridgeDesc b;
  b.size = ctx.tile.size;
  b.color = ctx.tile.color;
  // "zone" stays empty when it is absent, and the builder then uses the zone of the door. Its id
  // is not compared with the section's zones here or in CheckZoneLinks.
  ReadMembers(j, {
                     Required("tiles", b.tiles, AsBridgeTiles),
                     Optional("size", b.size, AsSize),
                     Optional("color", b.color, AsColor),
                     Optional("useInGameplay", b.useInGameplay, AsBool),
                     Optional("zone", b.zone, AsInt),
                 });
  return b;
}

DoorDesc AsDoor(const Json& j, const ArenaContext& ctx) {
  const ArenaStyle& s = ctx.style;
  DoorDesc d;
  // The last argument of Boxes is the default for "collider": parts can be walked through unless
  // they say otherwise, while walls, floors and the navigation boxes are solid.
  ReadMembers(j, {
                     Required("position", d.position, AsPoint),
                     Optional("rotation", d.yawDegrees, AsFloat),
                     Required("approach", d.approach, AsPoint),
                     Required("trigger", d.trigger, AsCollider),
                     Required("barrier", d.barrier, AsCollider),
                     Required("blocker", d.blocker, AsCollider),
                     Required("reset", d.reset, AsCollider),
                     Required("bridge", d.bridge, [&](const Json& b) { return AsBridge(b, ctx); }),
                     Boxes("parts", d.parts, ctx, s.doorColor, 0, false),
                     Boxes("walls", d.walls, ctx, s.wallColor, s.wallLayer, true),
                     Boxes("floors", d.floors, ctx, s.floorColor, s.floorLayer, true),
                     Boxes("hiddenForNav", d.hiddenForNav, ctx, s.decorColor, 0, true),
                     Boxes("shownForNav", d.shownForNav, ctx, s.floorColor, s.floorLayer, true),
                 });
  // "parts" is read as optional, so a missing list and an empty one both end here with the same
  // message.
  if (d.parts.empty()) throw JsonError("/parts", "a door needs at least one visible part");
  return d;
}

/// Each element of the list, read by `read`, remembers where it stands in the file.
template <class T, class Read>
std::vector<T> AsPlacedList(const Json& a, std::string_view list, Read read) {
  std::vector<T> out;
  ForEach(a, [&](const Json& e, size_t i) {
    out.push_back(read(e));
    // The path starts at the object holding the list, not at the file's root: the second zone gets
    // "/zones/1" and its first door "/doors/0". T needs a pointer member, and it is set after read
    // returns because read sees only the element.
    out.back().pointer = "/" + std::string(list) + "/" + std::to_string(i);
  });
  return out;
}

ZoneDesc AsZone(const Json& j, const ArenaContext& ctx) {
  const ArenaStyle& s = ctx.style;
  ZoneDesc z;
  const auto grids = [&](const Json& a) { return AsList(a, [&](const Json& g) { return AsGrid(g, ctx); }); };
  const auto doors = [&](const Json& a) {
    return AsPlacedList<DoorDesc>(a, "doors", [&](const Json& d) { return AsDoor(d, ctx); });
  };
  ReadMembers(j, {
                     Required("id", z.id, AsInt),
                     Required("nbrTileNeed", z.nbrTileNeed, AsNonNegativeInt),
                     Optional("position", z.position, AsPoint),
                     Optional("grids", z.grids, grids),
                     Optional("doors", z.doors, doors),
                     Optional("nextZone", z.nextZone, AsInt),
                     Optional("winZone", z.winZone, AsPoint),
                     Boxes("floors", z.floors, ctx, s.floorColor, s.floorLayer, true),
                     Boxes("walls", z.walls, ctx, s.wallColor, s.wallLayer, true),
                     Boxes("decor", z.decor, ctx, s.decorColor, 0, false),
                     Boxes("hiddenForNav", z.hiddenForNav, ctx, s.decorColor, s.wallLayer, true),
                 });
  // Doors and nextZone come together or not at all. A zone that has neither ends its path, and
  // only such a zone may ask for 0 tiles.
  if (!z.doors.empty() && !z.nextZone) throw JsonError("/nextZone", "a zone with doors needs a next zone");
  if (z.doors.empty() && z.nextZone)
    throw JsonError("/doors", "a zone with a next zone needs doors to reach it");
  if (!z.doors.empty() && z.nbrTileNeed < 1)
    throw JsonError("/nbrTileNeed", "a zone with doors needs at least 1 tile");
  return z;
}

std::vector<engine::Vector3> AsSpawnPoints(const Json& a) {
  const auto points = AsList(a, AsPoint, "a section needs at least one spawn point");
  // With one layer per point from 12 up, 20 points take layers 12 to 31; one more would need layer
  // 32, beyond the 32 bits of a common layer mask.
  if (points.size() > 20) throw JsonError("", "at most 20 spawn points (one physics layer each from 12 up)");
  return points;
}

// Checks what no single zone can know. Ids are compared in a first pass, before any link is
// followed, because ZoneIndex returns the first match and a repeated id would hide the later zone.
// Ids need not be consecutive or in file order.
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
    // The lookup covers the whole list, so a link may point forward or back.
    if (z.nextZone && section.ZoneIndex(*z.nextZone) < 0)
      throw JsonError(at + "/nextZone", "no zone has the id " + std::to_string(*z.nextZone));
    if (z.nextZone && *z.nextZone == z.id) throw JsonError(at + "/nextZone", "a zone cannot lead to itself");
  }
  // One win zone is enough and several are accepted; it may sit in any zone, including one with
  // doors.
  if (wins == 0) throw JsonError("/zones", "no zone holds a win zone");
}

}  // namespace

SectionDesc ReadSection(const Json& j, const std::string& name, const std::string& file,
                        const ArenaContext& ctx) {
  const ArenaStyle& s = ctx.style;
  SectionDesc section;
  // Name and file come from the caller, not from the document, and so do not depend on what the
  // file says.
  section.name = name;
  section.file = file;
  const auto zones = [&](const Json& a) {
    auto out = AsPlacedList<ZoneDesc>(a, "zones", [&](const Json& z) { return AsZone(z, ctx); });
    // Covers "zones": [], which AsPlacedList turns into an empty vector without complaint.
    if (out.empty()) throw JsonError("", "a section needs at least one zone");
    return out;
  };
  ReadMembers(j, {
                     Required("difficulty", section.difficulty, AsInt),
                     Optional("testRepeatCount", section.testRepeatCount, IntInRange(1, 1000)),
                     Required("spawnPoints", section.spawnPoints, AsSpawnPoints),
                     Boxes("floors", section.floors, ctx, s.floorColor, s.floorLayer, true),
                     Boxes("walls", section.walls, ctx, s.wallColor, s.wallLayer, true),
                     Boxes("decor", section.decor, ctx, s.decorColor, 0, false),
                     Required("zones", section.zones, zones),
                     Ignored("comment"),
                 });
  // Has to follow ReadMembers, since links can be resolved only when every zone has been read.
  CheckZoneLinks(section);
  int64_t tiles = 0;
  // Each grid is already limited to 10000 tiles; this bounds their sum. Two grids of 100 by 100
  // reach 20000 and pass, and any further grid fails. Bridge tiles are not counted.
  for (const ZoneDesc& z : section.zones)
    for (const GridDesc& g : z.grids) tiles += static_cast<int64_t>(g.xCount) * g.zCount;
  if (tiles > kMaxSectionTiles)
    throw JsonError("/zones", "a section holds at most " + std::to_string(kMaxSectionTiles) +
                                  " tiles, found " + std::to_string(tiles));
  return section;
}

}  // namespace tilerush::content
