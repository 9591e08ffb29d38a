#pragma once
// WebSaves: the player's data folder in the browser's persistent storage.
//
// In the browser the file system lives in memory; the data folder is mounted on
// IndexedDB through Emscripten's IDBFS. On the desktop every call is immediate.
//
//   Mount(folder, ready)   mounts the folder and loads what an earlier visit stored,
//                          then calls `ready` (at once on the desktop). Nothing may
//                          read or write the folder before. A browser that gives no
//                          storage (private modes, blocked storage) leaves an
//                          in-memory folder: the game plays and says so once.
//   Persistent()           whether the folder outlives the tab
//   Store()                writes the folder through after a change (Storage calls
//                          it after each atomic write): one IndexedDB transaction,
//                          so the stored copy holds the whole new save or the old
//                          one. A full or refused storage logs one error and the
//                          game goes on; the next save tries again.

#include <filesystem>
#include <functional>

namespace engine::WebSaves {

void Mount(const std::filesystem::path& folder, std::function<void()> ready);
bool Persistent();
void Store();

}  // namespace engine::WebSaves
