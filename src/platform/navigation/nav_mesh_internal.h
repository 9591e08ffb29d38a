#pragma once
// Inside of NavMeshData, for the navigation module's .cpp files only (pulls in Detour).

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/navigation/nav_mesh_builder.h"

namespace engine {

/// Polygons carry flag 1 << area; a query filter includes the flags of the areas asked for.
inline constexpr unsigned char kWalkableArea = 0;
inline constexpr int kQueryNodes = 2048;

struct NavMeshData::Detour {
  Detour() = default;
  ~Detour() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
  Detour(const Detour&) = delete;
  Detour& operator=(const Detour&) = delete;

  dtNavMesh* mesh = nullptr;
  /// Searches keep scratch state in the query object; one per mesh serves the main thread.
  dtNavMeshQuery* query = nullptr;
  int polygons = 0;
};

}  // namespace engine
