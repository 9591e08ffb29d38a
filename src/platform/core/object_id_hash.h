#pragma once
// std::hash for ObjectId, for unordered containers keyed by objects. Apart from
// object_registry.h, which nearly every file includes, so that <functional> reaches
// only the files that hash ids.

#include <cstdint>
#include <functional>

#include "platform/core/object_registry.h"

template <>
struct std::hash<engine::ObjectId> {
  size_t operator()(const engine::ObjectId& id) const noexcept {
    return std::hash<uint64_t>{}(id.Key() ^ (uint64_t{id.scene} * 0x9E3779B97F4A7C15ull));
  }
};
