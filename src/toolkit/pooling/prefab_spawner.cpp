#include "toolkit/pooling/prefab_spawner.h"

namespace toolkit {

// The spawner of plain templates is compiled once here.
template class GenericPrefabSpawner<engine::Transform>;

}  // namespace toolkit
