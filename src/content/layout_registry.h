#pragma once
// The component types a layout file may name, and what their readers are given.
//
// A layout (data/layouts/*.json, read by layout_loader.h) builds a hierarchy of UI
// objects with widgets, then adds the components each node lists:
//
//   "components": [ { "type": "UIMainMenu", "level": "Top/Level", "hasCrossPromo": false } ]
//
// A type is registered once, by name, with its fields (layout_fields.h: each field
// declared once, the reads and the unknown-member check both come from that list)
// and the operations that buttons and toggles may be bound to by name:
//
//   auto type = MenuType<UIMainMenu>({                         // layout_types.h
//       RefField("level", &UIMainMenu::level),                      // an object path, + component
//       ValueField("hasCrossPromo", &UIMainMenu::hasCrossPromo, AsBool),
//   });
//   type.actions["StartGame"] = ForComponent<UIMainMenu>(&UIMainMenu::StartGame);
//   type.toggleActions["ToggleVibrate"] = ... (void(Component&, bool))
//   content::RegisterLayoutComponent("UIMainMenu", std::move(type));
//
// Readers run after the whole hierarchy of the file exists, so every reference
// resolves; buttons are bound after every component has been read. A reader may
// throw JsonError for a bad value (Member / Optional / As* of json_values.h): the
// fault is reported at the component's place, and the rest of the layout is built.
//
// References are paths of object names from the layout's root ("Top/Level"; "" is
// the root itself; inside a template, from the template's root) or, with a leading
// "@", a template of the file ("@SectionPip").
// Built-in types (the toolkit's widgets and the game's screens) are registered at
// the first look-up (RegisterBuiltinLayoutComponents in layout_types.cpp lists who
// registers what).

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/json_values.h"
#include "content/report.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "toolkit/components/type_name.h"

namespace engine {
class Scene;
}

namespace tilerush::content {

class LayoutBuild;

using LayoutComponentReader =
    std::function<engine::Component&(LayoutBuild& build, engine::GameObject& object, const Json& fields)>;
/// A button's operation on the component it is bound to.
using LayoutAction = std::function<void(engine::Component&)>;
/// A toggle's operation, given the toggle's new state.
using LayoutToggleAction = std::function<void(engine::Component&, bool)>;

/// What a field of a component type holds.
enum class LayoutFieldKind {
  Value,      ///< a value the designers set (a number, a flag, a curve...)
  Reference,  ///< another object of the layout, or a component on it, by path
};

struct LayoutFieldInfo {
  std::string name;  ///< the member's name in the layout file
  LayoutFieldKind kind;
};

struct LayoutComponentType {
  /// Adds the component to the object and reads its fields.
  LayoutComponentReader read;
  /// The members `read` knows, in the order it reads them.
  std::vector<LayoutFieldInfo> fields;
  std::map<std::string, LayoutAction, std::less<>> actions;
  std::map<std::string, LayoutToggleAction, std::less<>> toggleActions;
};

/// Registers (or replaces) the type `typeName`.
void RegisterLayoutComponent(std::string typeName, LayoutComponentType type);
/// The registered type, or nullptr.
const LayoutComponentType* FindLayoutComponent(std::string_view typeName);
/// Every registered type name, sorted.
std::vector<std::string> LayoutComponentNames();

/// A button action calling a member function of a component type.
template <class T>
LayoutAction ForComponent(void (T::*operation)()) {
  return [operation](engine::Component& c) {
    if (auto* t = dynamic_cast<T*>(&c)) (t->*operation)();
  };
}
/// A toggle action calling a member function of a component type with the new state.
template <class T>
LayoutToggleAction ForComponent(void (T::*operation)(bool)) {
  return [operation](engine::Component& c, bool on) {
    if (auto* t = dynamic_cast<T*>(&c)) (t->*operation)(on);
  };
}

/// What a reader is given while a layout file is built.
class LayoutBuild {
 public:
  LayoutBuild(engine::Scene& scene, std::string file, Report& report)
      : scene_(scene), file_(std::move(file)), report_(report) {}

  engine::Scene& Scene() const { return scene_; }
  const std::string& File() const { return file_; }
  /// The JSON pointer of what is being read ("/children/0/components/1").
  const std::string& Pointer() const { return pointer_; }

  /// A fault at `member` of what is being read ("" for the whole of it).
  void Fault(std::string_view member, std::string reason);
  void Warning(std::string_view member, std::string reason);
  /// Reports every member of `fields` not in `known` ("type" is always known).
  void Fields(const Json& fields, const std::vector<LayoutFieldInfo>& known);

  /// The object at the path in member `member` of `fields`; a fault when the path
  /// leads nowhere. Absent member: nullptr, no fault.
  engine::GameObject* Object(const Json& fields, std::string_view member);
  /// The object at `path` from the layout's root (or a template with "@"), or nullptr.
  engine::GameObject* Find(std::string_view path) const;

  /// Sets `out` from the object at the path in `member`: the object itself, or its
  /// component T. A missing object or component is a fault; `out` is then left empty.
  template <class T>
  bool Ref(const Json& fields, std::string_view member, engine::Ref<T>& out) {
    engine::GameObject* object = Object(fields, member);
    if (object == nullptr) return false;
    if constexpr (std::is_same_v<T, engine::GameObject>) {
      out = object;
    } else if constexpr (std::is_base_of_v<engine::Transform, T>) {
      T* transform = dynamic_cast<T*>(&object->GetTransform());
      if (transform == nullptr) {
        Fault(member, "the object \"" + object->Name() + "\" has no " + TypeLabel<T>());
        return false;
      }
      out = transform;
    } else {
      T* component = object->GetComponent<T>();
      if (component == nullptr) {
        Fault(member, "the object \"" + object->Name() + "\" has no " + TypeLabel<T>());
        return false;
      }
      out = component;
    }
    return true;
  }

  /// Reports `key` (at `member`) when the known text keys are given and it is not one.
  void CheckTextKey(std::string_view member, const std::string& key);
  /// The text keys of the default locale, when a check asks for them (nullptr: no check).
  void SetKnownKeys(const std::set<std::string, std::less<>>* keys) { knownKeys_ = keys; }
  const std::set<std::string, std::less<>>* KnownKeys() const { return knownKeys_; }

  // Used by the loader.
  void SetRoot(engine::GameObject* root) { root_ = root; }
  /// Paths start at `scope` instead of the root (the components of a template).
  void SetScope(engine::GameObject* scope) { scope_ = scope; }
  void AddTemplate(engine::GameObject& object) { templates_.push_back(&object); }
  void SetPointer(std::string pointer) { pointer_ = std::move(pointer); }

 private:
  template <class T>
  static std::string TypeLabel() {
    const std::string_view name = toolkit::QualifiedTypeName<T>();
    const size_t colon = name.rfind("::");
    return std::string(colon == std::string_view::npos ? name : name.substr(colon + 2));
  }
  static engine::GameObject* Walk(engine::GameObject& from, std::string_view path);

  engine::Scene& scene_;
  std::string file_;
  Report& report_;
  std::string pointer_;
  engine::GameObject* root_ = nullptr;
  engine::GameObject* scope_ = nullptr;
  std::vector<engine::GameObject*> templates_;
  const std::set<std::string, std::less<>>* knownKeys_ = nullptr;
};

}  // namespace tilerush::content
