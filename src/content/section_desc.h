#pragma once
// The parsed form of a section file, checked and ready to build (section_builder.h).
// Positions are local to their parent: the section root for the section's own
// objects and zones, the zone for what a zone holds, the door for a door's parts
// (door-local +z is the walking direction through the door).

#include <optional>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace tilerush::content {

/// A box object: a floor, a wall, a decoration or a visible part. Its scale is its size.
struct BoxDesc {
  std::string name;
  engine::Vector3 position;
  engine::Vector3 size{1, 1, 1};
  float yawDegrees = 0.0f;
  engine::Color color = engine::Color::White();
  int layer = 0;
  bool collider = true;  ///< a solid box collider
  bool visible = true;   ///< a mesh renderer
};

/// A collider of a door, given by its centre (door-local) and size.
struct ColliderDesc {
  engine::Vector3 center;
  engine::Vector3 size{1, 1, 1};
};

struct GridDesc {
  engine::Vector3 position;
  int xCount = 0;
  int zCount = 0;
  float spacing = 1.0f;
  engine::Vector3 sizeTile{0.92f, 0.2f, 0.92f};
  bool endLevel = false;
};

struct BridgeDesc {
  std::vector<engine::Vector3> tiles;  ///< door-local, in walking order
  engine::Vector3 size{0.9f, 0.2f, 0.9f};
  engine::Color color = engine::Color::White();  ///< the neutral colour
  bool useInGameplay = false;
  std::optional<int> zone;  ///< the tiles' zone id; the door's zone when absent
};

struct DoorDesc {
  std::string pointer;  ///< where it stands in its file
  engine::Vector3 position;
  float yawDegrees = 0.0f;
  engine::Vector3 approach;
  ColliderDesc trigger;
  ColliderDesc barrier;
  ColliderDesc blocker;
  ColliderDesc reset;
  BridgeDesc bridge;
  std::vector<BoxDesc> parts;
  std::vector<BoxDesc> walls;
  std::vector<BoxDesc> floors;
  std::vector<BoxDesc> hiddenForNav;
  std::vector<BoxDesc> shownForNav;
};

struct ZoneDesc {
  std::string pointer;
  int id = 0;
  int nbrTileNeed = 0;
  engine::Vector3 position;
  std::vector<GridDesc> grids;
  std::vector<DoorDesc> doors;
  std::optional<int> nextZone;             ///< a zone id
  std::optional<engine::Vector3> winZone;  ///< zone-local
  std::vector<BoxDesc> floors;
  std::vector<BoxDesc> walls;
  std::vector<BoxDesc> decor;
  std::vector<BoxDesc> hiddenForNav;
};

struct SectionDesc {
  std::string name;  ///< the file's path under sections/, without ".json"
  std::string file;  ///< the file, relative to the data folder
  int difficulty = 0;
  int testRepeatCount = 5;
  std::vector<engine::Vector3> spawnPoints;
  std::vector<BoxDesc> floors;
  std::vector<BoxDesc> walls;
  std::vector<BoxDesc> decor;
  std::vector<ZoneDesc> zones;

  /// Index in `zones` of the zone with that id, or -1.
  int ZoneIndex(int id) const {
    for (size_t i = 0; i < zones.size(); ++i)
      if (zones[i].id == id) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace tilerush::content
