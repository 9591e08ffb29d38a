#pragma once
// Inspector: a developer panel (dev_panels.h) that walks the scene's objects and shows
// the described fields of each component of the chosen one (component_fields.h), with
// their kind and value, so that a field added to a component's description appears
// here with no further code.
//
//   InspectObject(object)   the rows shown for an object: component, field, kind, value
//   Inspector               the panel: the chosen object's path, buttons to its parent
//                           and children (the scene's roots at the top), its rows
//
// A component type without a description shows its name alone ("copied whole").

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/devtools/dev_panels.h"
#include "platform/scene/component_fields.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace engine::devtools {

struct InspectorRow {
  std::string component;  ///< the component's type name
  std::string field;      ///< empty for a type without a description
  FieldKind kind = FieldKind::Designer;
  std::string value;
};

std::vector<InspectorRow> InspectObject(const GameObject& object);

class Inspector {
 public:
  /// Adds the panel "Inspector" for `scene` for as long as this lives.
  explicit Inspector(engine::Scene& scene);

 private:
  void Draw();
  engine::Scene& scene_;
  Ref<GameObject> chosen_;
  ScopedDevPanel panel_;
};

}  // namespace engine::devtools
