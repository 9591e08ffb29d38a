/*
 * Folds the settings of the enabled canvas groups on an object and its ancestors into one answer:
 * alphas multiply, while a single refusal settles interaction or raycasts. One upward walk serves
 * the three queries, each passing a visitor that gathers its result and says whether to go on.
 * Without a group the answers are 1 and true.
 */
#include "platform/ui/canvas_group.h"

#include <vector>

#include "platform/math/mathf.h"
#include "platform/scene/game_object.h"

namespace engine {
namespace {

/// Calls `visit(group)` for every counting group over `object`, nearest first;
/// `visit` returns false to stop.
template <class F>
void ForEachGroup(const GameObject& object, F&& visit) {
  std::vector<CanvasGroup*> groups;
  for (const GameObject* go = &object; go != nullptr; go = go->ParentObject()) {
    groups.clear();
    go->GetComponents<CanvasGroup>(groups);
    bool stop = false;
    for (CanvasGroup* g : groups) {
      if (!g->Enabled()) continue;
      if (!visit(*g)) return;
      // Only noted here, so that the other groups on the same object still count before the walk
      // ends.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}

}  // namespace

float CanvasGroup::GroupAlpha(const GameObject& object) {
  float a = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    a *= Mathf::Clamp01(g.alpha);
    return true;
  });
  return a;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    allowed = g.interactable;
    return allowed;
  });
  return allowed;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject& object) {
  bool blocks = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    blocks = g.blocksRaycasts;
    return blocks;
  });
  return blocks;
}

}  // namespace engine
