#pragma once
// The outcome of a storage operation: a value, or a status and a message that
// names the file and the operating system's reason.
//
//   StorageStatus          Ok, Missing, Unreadable, Unwritable, InvalidName, InUse
//   StorageResult<T>       Ok() / operator bool, Status(), Value(), Error()
//   StorageResult<>        the same without a value (writes, renames)
//
// Nothing in storage throws for a failing file system; callers decide whether a
// failure is worth a log entry.

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace engine {

enum class StorageStatus {
  Ok,
  Missing,      ///< the file (or folder) does not exist
  Unreadable,   ///< it exists but cannot be read (permissions, not a file, I/O error)
  Unwritable,   ///< it cannot be created, written or renamed
  InvalidName,  ///< a file name that would leave the data folder, or an empty one
  InUse,        ///< another running copy of the game holds the data folder
};

template <class T = std::monostate>
class StorageResult {
 public:
  /// A successful result carrying `value`.
  static StorageResult Success(T value = T{}) {
    return StorageResult(StorageStatus::Ok, std::move(value), {});
  }
  /// A failed result; `message` names what failed and why.
  static StorageResult Failure(StorageStatus status, std::string message) {
    return StorageResult(status, T{}, std::move(message));
  }

  bool Ok() const { return status_ == StorageStatus::Ok; }
  explicit operator bool() const { return Ok(); }
  StorageStatus Status() const { return status_; }
  /// The message of a failure; empty on success.
  const std::string& Error() const { return error_; }

  /// The value of a success. Asking a failure for its value is a programming
  /// mistake and throws std::logic_error carrying the failure's message.
  const T& Value() const& {
    RequireOk();
    return value_;
  }
  T&& Value() && {
    RequireOk();
    return std::move(value_);
  }

 private:
  StorageResult(StorageStatus status, T value, std::string error)
      : status_(status), value_(std::move(value)), error_(std::move(error)) {}
  void RequireOk() const {
    if (!Ok()) throw std::logic_error("storage result has no value: " + error_);
  }

  StorageStatus status_;
  T value_;
  std::string error_;
};

}  // namespace engine
