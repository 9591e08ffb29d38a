/*
 * Keeps one table from component type names to their readers and operations, and gives readers the
 * means to find objects and report faults. The first look-up brings in the built-in types. While a
 * file is built, the loader sets the pointer and scope of a LayoutBuild; the faults reported and
 * the paths resolved here start from them.
 */
#include "content/layout_registry.h"

#include <mutex>

#include "platform/scene/transform.h"

namespace tilerush::content {

void RegisterBuiltinLayoutComponents();  // layout_types.cpp

namespace {

// A function-local static is made at its first use, so a type may be registered during another
// file's static initialisation.
std::map<std::string, LayoutComponentType, std::less<>>& Types() {
  static std::map<std::string, LayoutComponentType, std::less<>> types;
  return types;
}

/// The built-in types join at the first look-up, whoever asks first.
void EnsureBuiltins() {
  // The registering code must not look a type up: a nested call_once on the same flag would wait
  // for itself.
  static std::once_flag once;
  std::call_once(once, [] { RegisterBuiltinLayoutComponents(); });
}

}  // namespace

void RegisterLayoutComponent(std::string typeName, LayoutComponentType type) {
  Types()[std::move(typeName)] = std::move(type);
}

// The pointer stays good while further types are registered, since std::map does not move its
// elements.
const LayoutComponentType* FindLayoutComponent(std::string_view typeName) {
  EnsureBuiltins();
  const auto& types = Types();
  const auto it = types.find(typeName);
  return it != types.end() ? &it->second : nullptr;
}

std::vector<std::string> LayoutComponentNames() {
  EnsureBuiltins();
  std::vector<std::string> names;
  for (const auto& [name, type] : Types()) names.push_back(name);
  return names;
}

namespace {
// Base "/children/0/button" and member "action" give "/children/0/button/action". Escaping keeps a
// '/' inside a member's name from reading as a further step.
std::string MemberPointer(const std::string& base, std::string_view member) {
  return member.empty() ? base : base + "/" + toolkit::EscapePointerToken(member);
}
}  // namespace

void LayoutBuild::Fault(std::string_view member, std::string reason) {
  report_.Fault(file_, MemberPointer(pointer_, member), std::move(reason));
}

void LayoutBuild::Warning(std::string_view member, std::string reason) {
  report_.Warning(file_, MemberPointer(pointer_, member), std::move(reason));
}

// Reports without throwing, so one run shows several unknown members and the reader goes on.
void LayoutBuild::Fields(const Json& fields, const std::vector<LayoutFieldInfo>& known) {
  if (!fields.is_object()) {
    Fault("", "expected an object, found " + toolkit::JsonTypeName(fields));
    return;
  }
  for (const auto& [name, value] : fields.items()) {
    if (name == "type") continue;
    bool found = false;
    for (const LayoutFieldInfo& k : known) found = found || k.name == name;
    if (!found) Fault(name, "unknown member \"" + name + "\"");
  }
}

void LayoutBuild::CheckTextKey(std::string_view member, const std::string& key) {
  if (knownKeys_ != nullptr && !knownKeys_->contains(key))
    Fault(member, "unknown text key \"" + key + "\" (not in the default locale)");
}

// Goes down one child per segment: "Top/Level" finds Top, then Level in it. Empty and "." segments
// stay in place, so "" gives `from`. Among children of the same name the first wins.
engine::GameObject* LayoutBuild::Walk(engine::GameObject& from, std::string_view path) {
  engine::GameObject* at = &from;
  while (!path.empty() && at != nullptr) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (name.empty() || name == ".") continue;
    engine::GameObject* next = nullptr;
    for (int i = 0; i < at->ChildCount() && next == nullptr; ++i)
      if (at->ChildAt(i).Name() == name) next = &at->ChildAt(i);
    at = next;
  }
  return at;
}

engine::GameObject* LayoutBuild::Find(std::string_view path) const {
  if (!path.empty() && path.front() == '@') {
    path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    // "@SectionPip/Icon" finds the template SectionPip and walks on to Icon from there, whatever
    // the scope.
    for (engine::GameObject* t : templates_)
      if (t->Name() == name) return slash == std::string_view::npos ? t : Walk(*t, path.substr(slash + 1));
    return nullptr;
  }
  // Before SetRoot and outside a template there is no place to start, so the result is nullptr.
  engine::GameObject* from = scope_ != nullptr ? scope_ : root_;
  return from != nullptr ? Walk(*from, path) : nullptr;
}

engine::GameObject* LayoutBuild::Object(const Json& fields, std::string_view member) {
  if (!fields.is_object()) return nullptr;
  const auto it = fields.find(member);
  // A null value counts as absent and is no fault.
  if (it == fields.end() || it->is_null()) return nullptr;
  if (!it->is_string()) {
    Fault(member, "expected an object path, found " + toolkit::JsonTypeName(*it));
    return nullptr;
  }
  const std::string path = it->get<std::string>();
  engine::GameObject* found = Find(path);
  if (found == nullptr) Fault(member, "no object \"" + path + "\" in the layout");
  return found;
}

}  // namespace tilerush::content
