#pragma once
// SavedDataController<DataType>: keeps one record of lasting data in memory and
// in one file of the data folder.
//
//   SavedData()     the record; the first access loads the file, or makes, keeps
//                   and saves fresh data when there is no usable file
//   SaveData()      fires onStoredPlayerDataUpdated, then writes the whole record
//   ResetData()     fresh data becomes the record and is saved
//
// After the first load the record in memory is the truth; the file is never read
// again while the app runs. A save that fails is logged (see PersitantDataUtils)
// and leaves the record as it is, so the next save writes the change again.
// A concrete controller implements FillInitialData and names its file in
// `dataPath`. Loading and saving (the JSON) are in generic_saved_data_controller_impl.h,
// which one file of the concrete controller includes to instantiate the template
// (`template class toolkit::SavedDataController<Record>;`); the header the screens
// see declares it `extern`.

#include <optional>
#include <string>

#include "platform/core/event.h"
#include "platform/scene/component.h"

namespace toolkit {

template <class DataType>
class SavedDataController : public engine::Component {
 public:
  /// Fired at the start of every save. A listener that throws is logged and the save goes on.
  engine::Event<> onStoredPlayerDataUpdated;
  /// Editor-set: the save file's name inside the data folder (a plain file name).
  std::string dataPath;

  /// The record in memory, loaded (or created) on first access.
  DataType& SavedData() {
    if (!savedData) LoadData();
    return *savedData;
  }

  /// Writes the whole record now.
  void SaveData();

  /// Replaces the record with fresh data and saves it.
  void ResetData() {
    savedData = GetInitialData();
    SaveData();
  }

 protected:
  SavedDataController() = default;
  SavedDataController(const SavedDataController&) = default;

  /// Lets the concrete controller fill a freshly constructed record.
  virtual void FillInitialData(DataType& initialData) = 0;

 private:
  DataType GetInitialData() {
    DataType initialData{};
    FillInitialData(initialData);
    return initialData;
  }

  /// The fresh record is current before it is saved, so the save does not load again.
  void LoadData();

  std::optional<DataType> savedData;
};

}  // namespace toolkit
