/*
 * Converts the save record to and from a JSON object, using the same three keys in both
 * directions.
 */
#include "app/saved_data.h"

namespace tilerush {

void to_json(toolkit::OrderedJson& j, const SavedData& data) {
  j = toolkit::OrderedJson::object();
  // The cast selects the conversion written for the base inventory type.
  to_json(j["inventory"], static_cast<const toolkit::Inventory<SavedDataTUType>&>(data.inventory));
  j["vibrationEnabled"] = data.vibrationEnabled;
  j["audioEnabled"] = data.audioEnabled;
}

void ReadJson(const toolkit::OrderedJson& j, SavedData& data) {
  toolkit::RequireObject(j);
  toolkit::ReadMember(j, "inventory", data.inventory);
  toolkit::ReadMember(j, "vibrationEnabled", data.vibrationEnabled);
  toolkit::ReadMember(j, "audioEnabled", data.audioEnabled);
}

}  // namespace tilerush
