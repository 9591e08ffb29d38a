/*
 * Checks an object against its member list, then runs the reads. The first fault ends the work, so
 * earlier members may already be written.
 */
#include "toolkit/data/json_members.h"

#include <string>
#include <vector>

namespace toolkit {

void JsonMember::ReadFrom(const OrderedJson& value) const {
  if (!read_) return;
  try {
    read_(value);
  } catch (const JsonError& e) {
    // Prefixes the member's name: a fault at "/2" inside "modifiers" becomes "/modifiers/2".
    throw e.Within(name_);
  }
}

void ReadMembers(const OrderedJson& object, std::initializer_list<JsonMember> members) {
  RequireObject(object);
  std::vector<std::string_view> known;
  known.reserve(members.size());
  for (const JsonMember& m : members)
    if (m.Allowed()) known.push_back(m.Name());
  RejectUnknownMembers(object, known);
  for (const JsonMember& m : members) {
    // Skipped even when required.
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
