#include "toolkit/data/json_members.h"

#include <string>

namespace toolkit {

void JsonMember::ReadFrom(const OrderedJson& value) const {
  if (!read_) return;
  try {
    read_(value);
  } catch (const JsonError& e) {
    throw e.Within(name_);
  }
}

void ReadMembers(const OrderedJson& object, std::initializer_list<JsonMember> members) {
  RequireObject(object);
  // Document order, so the first misspelling in the file is the one reported.
  for (const auto& [name, value] : object.items()) {
    bool known = false;
    for (const JsonMember& m : members) known = known || (m.Allowed() && m.Name() == name);
    if (!known) throw JsonError("/" + EscapePointerToken(name), "unknown member \"" + name + "\"");
  }
  for (const JsonMember& m : members) {
    if (!m.Allowed()) continue;
    const auto it = object.find(m.Name());
    if (it == object.end()) {
      if (m.IsRequired()) throw JsonError("", "member \"" + std::string(m.Name()) + "\" is missing");
      continue;
    }
    m.ReadFrom(*it);
  }
}

}  // namespace toolkit
