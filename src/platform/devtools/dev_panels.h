#pragma once
// DevPanels: the developer views drawn by the overlay (dev_overlay.h), registered by
// whoever owns the data (frame time, pools, the race's state, the language).
//
//   Add(name, draw)   a panel: `draw` runs inside an ImGui window titled `name` on
//                     every overlay frame; returns a handle for Remove
//   Remove(handle)    the panel goes (safe while panels are being drawn)
//   DrawAll()         every panel, in the order added, one title under the other
//                     (the overlay calls it)
//   Count()
//
// Panels exist headless too, they are only never drawn there. Each thread keeps its
// own list (a scene adds and removes panels on its thread); the overlay draws the
// list of the window's thread.

#include <cstdint>
#include <functional>
#include <string>

namespace engine::devtools {

struct DevPanelHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

namespace DevPanels {
DevPanelHandle Add(std::string name, std::function<void()> draw);
void Remove(DevPanelHandle handle);
void DrawAll();
size_t Count();
/// Panels first shown folded (the window's overlay), so that the game stays in view.
void StartFolded(bool folded);
}  // namespace DevPanels

/// Keeps a panel for as long as it lives (a component's member, for instance).
class ScopedDevPanel {
 public:
  ScopedDevPanel() = default;
  ScopedDevPanel(std::string name, std::function<void()> draw)
      : handle_(DevPanels::Add(std::move(name), std::move(draw))) {}
  ~ScopedDevPanel() { DevPanels::Remove(handle_); }
  ScopedDevPanel(const ScopedDevPanel&) = delete;
  ScopedDevPanel& operator=(const ScopedDevPanel&) = delete;
  ScopedDevPanel(ScopedDevPanel&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  ScopedDevPanel& operator=(ScopedDevPanel&& other) noexcept {
    if (this != &other) {
      DevPanels::Remove(handle_);
      handle_ = other.handle_;
      other.handle_ = {};
    }
    return *this;
  }

 private:
  DevPanelHandle handle_;
};

}  // namespace engine::devtools
