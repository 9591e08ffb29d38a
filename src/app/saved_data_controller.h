#pragma once
// SavedDataController: the game's store of its SavedData record (see
// toolkit::SavedDataController for loading, saving and failures).

#include "app/saved_data.h"
#include "toolkit/inventory/generic_saved_data_controller.h"

// Its loading and saving are compiled once, in saved_data_controller.cpp.
extern template class toolkit::SavedDataController<tilerush::SavedData>;

namespace tilerush {

class SavedDataController final : public toolkit::SavedDataController<tilerush::SavedData> {
  ENGINE_COMPONENT(SavedDataController)

 public:
  /// The file name used unless the scene names another.
  static constexpr const char* kDefaultDataPath = "saved_data.json";

  SavedDataController() { dataPath = kDefaultDataPath; }
  SavedDataController(const SavedDataController&) = default;

 protected:
  /// A new record is right as constructed: no coins, level 0, vibrations on, audio off.
  void FillInitialData(tilerush::SavedData& initialData) override {}
};

}  // namespace tilerush
