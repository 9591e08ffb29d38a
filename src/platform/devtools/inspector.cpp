/*
 * Turns an object's component descriptions into text rows and draws them below buttons for moving
 * through the hierarchy. The selection lives in chosen_ between frames: a button press changes it,
 * but the rest of that Draw keeps using the object fetched at its start, so the new choice shows
 * on the next frame.
 */
#include "platform/devtools/inspector.h"

#include <algorithm>

#include "platform/devtools/dev_ui.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace engine::devtools {
namespace {

// Enough buttons to find one's way; a level's thousands of tiles are not all listed.
constexpr int kMaxListed = 40;

std::string PathOf(const GameObject& object) {
  std::string path(object.Name());
  for (const GameObject* p = object.ParentObject(); p != nullptr; p = p->ParentObject())
    path = std::string(p->Name()) + "/" + path;
  return path;
}

}  // namespace

std::vector<InspectorRow> InspectObject(const GameObject& object) {
  std::vector<InspectorRow> rows;
  for (size_t i = 0; i < object.ComponentCount(); ++i) {
    const Component& c = object.ComponentAt(i);
    const FieldTable table = c.DescribedFields();
    if (!table.described) {
      // The empty field name marks this row; Draw tests it to leave the kind blank, so the
      // Designer given here is not displayed.
      rows.push_back({std::string(c.TypeName()), "", FieldKind::Designer, "copied whole"});
      continue;
    }
    for (const FieldInfo& f : table.fields)
      rows.push_back({std::string(c.TypeName()), std::string(f.name), f.kind, f.text(c)});
  }
  return rows;
}

// panel_ is declared last, so it is removed before the members that Draw reads through the
// captured this are destroyed.
Inspector::Inspector(engine::Scene& scene) : scene_(scene), panel_("Inspector", [this] { Draw(); }) {}

void Inspector::Draw() {
  GameObject* chosen = chosen_.Get();
  if (chosen == nullptr) {
    ui::Text("the scene's roots:");
    int listed = 0;
    for (Transform* root : scene_.Roots()) {
      // The count is compared before it rises: 40 roots get buttons with ids 1 to 40, and the 41st
      // ends the loop.
      if (listed++ == kMaxListed) break;
      ui::IdScope id(listed);
      if (ui::Button(root->GetGameObject().Name())) chosen_ = &root->GetGameObject();
    }
    return;
  }
  ui::Text(PathOf(*chosen));
  // A root has a null parent, so going up from it empties the choice and brings back the list of
  // roots.
  if (ui::Button("up")) chosen_ = chosen->ParentObject();
  const int children = chosen->GetTransform().ChildCount();
  for (int i = 0; i < std::min(children, kMaxListed); ++i) {
    ui::IdScope id(i);
    GameObject& child = chosen->GetTransform().GetChild(i)->GetGameObject();
    if (ui::Button(child.Name())) chosen_ = &child;
  }
  ui::Table table("fields", {"component", "field", "kind", "value"});
  // Leaving here also spares building the rows when ImGui shows no table.
  if (!table) return;
  for (const InspectorRow& row : InspectObject(*chosen)) {
    table.Row();
    ui::Text(row.component);
    table.Cell();
    ui::Text(row.field);
    table.Cell();
    ui::Text(row.field.empty() ? "" : FieldKindName(row.kind));
    table.Cell();
    ui::Text(row.value);
  }
}

}  // namespace engine::devtools
