/*
 * Joins the record in memory to its file: a save notifies listeners before it writes, and a load
 * that yields nothing usable falls back to fresh data, which is saved at once.
 */
#pragma once
// The loading and saving of SavedDataController<DataType> (see
// generic_saved_data_controller.h), for the one file that instantiates it.

#include <exception>
#include <optional>
#include <utility>

#include "platform/log/log.h"
#include "toolkit/inventory/generic_saved_data_controller.h"
#include "toolkit/inventory/persistent_data_files.h"

namespace toolkit {

template <class DataType>
void SavedDataController<DataType>::SaveData() {
  try {
    onStoredPlayerDataUpdated.Invoke();
  } catch (const std::exception& e) {
    engine::Log::Exception(e, this);
  } catch (...) {
    engine::Log::Error("A listener of onStoredPlayerDataUpdated threw a value that is not an exception",
                       this);
  }
  // Taken only after the listeners have run, so changes they make to the record are part of what
  // is written.
  PersitantDataUtils::SaveData(dataPath, SavedData());
}

template <class DataType>
void SavedDataController<DataType>::LoadData() {
  std::optional<DataType> read;
  if (PersitantDataUtils::LoadData(dataPath, read, GetInitialData())) {
    savedData = std::move(read);
    return;
  }
  savedData = GetInitialData();
  SaveData();
}

}  // namespace toolkit
