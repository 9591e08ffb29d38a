#include "platform/devtools/dev_panels.h"

#include <imgui.h>

#include <algorithm>
#include <vector>

namespace engine::devtools {
namespace {

struct Panel {
  uint64_t id;
  std::string name;
  std::function<void()> draw;
};

struct Registry {
  std::vector<Panel> panels;
  uint64_t lastId = 0;
  int drawing = 0;
  bool startFolded = false;
};

// The thread's: a scene registers panels on its own thread, and the overlay draws the
// window's thread's (a balance run's races on other threads are never drawn).
Registry& Panels() {
  static thread_local Registry registry;
  return registry;
}

}  // namespace

DevPanelHandle DevPanels::Add(std::string name, std::function<void()> draw) {
  Registry& r = Panels();
  r.panels.push_back(Panel{++r.lastId, std::move(name), std::move(draw)});
  return {r.lastId};
}

void DevPanels::Remove(DevPanelHandle handle) {
  if (!handle) return;
  Registry& r = Panels();
  for (Panel& p : r.panels) {
    if (p.id == handle.id) p.id = 0;  // dropped after the draw in progress, if any
  }
  if (r.drawing == 0) std::erase_if(r.panels, [](const Panel& p) { return p.id == 0; });
}

void DevPanels::DrawAll() {
  Registry& r = Panels();
  ++r.drawing;
  // By index: a panel may add another while it draws.
  for (size_t i = 0; i < r.panels.size(); ++i) {
    if (r.panels[i].id == 0) continue;
    const std::function<void()> draw = r.panels[i].draw;
    // First shown folded, one title under the other, so that the game stays in view.
    ImGui::SetNextWindowPos(ImVec2(8.0f, 8.0f + 26.0f * static_cast<float>(i)), ImGuiCond_FirstUseEver);
    if (r.startFolded) ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
    if (ImGui::Begin(r.panels[i].name.c_str())) draw();
    ImGui::End();
  }
  --r.drawing;
  if (r.drawing == 0) std::erase_if(r.panels, [](const Panel& p) { return p.id == 0; });
}

void DevPanels::StartFolded(bool folded) {
  Panels().startFolded = folded;
}

size_t DevPanels::Count() {
  const Registry& r = Panels();
  return static_cast<size_t>(
      std::count_if(r.panels.begin(), r.panels.end(), [](const Panel& p) { return p.id != 0; }));
}

}  // namespace engine::devtools
