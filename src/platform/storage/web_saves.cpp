/*
 * Links the game to the page's storage through one shared state. Mount keeps the callback and
 * hands the folder to JavaScript; the page answers through tilerush_web_saves_loaded, which
 * records whether saves persist and then runs the callback. Later write results come back through
 * the two stored handlers, which only log. In a desktop build mounting calls back at once and
 * storing does nothing.
 */
#include "platform/storage/web_saves.h"

#include <string>
#include <utility>

#include "platform/log/log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>

// Defined in src/platform/host/web/tilerush_library.js.
extern "C" {
void tilerush_web_mount_saves(const char* folder);
void tilerush_web_store_saves();
}
#endif

namespace engine::WebSaves {
namespace {

struct State {
#if defined(__EMSCRIPTEN__)
  bool persistent = false;  ///< nothing outlives the tab until the mount says so
#else
  bool persistent = true;
#endif
  bool failing = false;  ///< the last write-through failed (said once until one works)
  std::function<void()> ready;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

bool Persistent() {
  return S().persistent;
}

#if defined(__EMSCRIPTEN__)

void Mount(const std::filesystem::path& folder, std::function<void()> ready) {
  // Kept before the JavaScript call, so the callback is in place whenever the answer comes.
  S().ready = std::move(ready);
  tilerush_web_mount_saves(folder.string().c_str());
}

void Store() {
  // Until the mount has answered, or when it found no storage, this does nothing and changes stay
  // in memory.
  if (S().persistent) tilerush_web_store_saves();
}

#else

void Mount(const std::filesystem::path&, std::function<void()> ready) {
  ready();
}

void Store() {}

#endif

}  // namespace engine::WebSaves

#if defined(__EMSCRIPTEN__)
// The page's answers (tilerush_library.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE void tilerush_web_saves_loaded(int persistent, const char* reason) {
  auto& s = engine::WebSaves::S();
  s.persistent = persistent != 0;
  if (!s.persistent)
    engine::Log::Warning(std::string("Saves: the browser keeps no storage for this page (") + reason +
                         "); the game plays in memory and its progress ends with the tab");
  // Runs last, so Persistent() already gives the mount's answer inside the callback.
  if (auto ready = std::move(s.ready)) ready();
}

EMSCRIPTEN_KEEPALIVE void tilerush_web_saves_stored() {
  auto& s = engine::WebSaves::S();
  if (!s.failing) return;
  s.failing = false;
  engine::Log::Info("Saves: the browser stores the saves again");
}

EMSCRIPTEN_KEEPALIVE void tilerush_web_saves_stored_failed(const char* reason) {
  auto& s = engine::WebSaves::S();
  // Only changes of state are logged: three failures followed by a success give one error and one
  // info line.
  if (s.failing) return;
  s.failing = true;
  engine::Log::Error(std::string("Saves: the browser refused to store the save (") + reason +
                     "); the game goes on and tries again after the next save");
}

}  // extern "C"
#endif
