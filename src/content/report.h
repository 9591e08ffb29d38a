#pragma once
// Report: what the content loader and the validator found wrong, each fault
// named by file, JSON pointer and reason ("sections/meadow.json#/zones/1/doors:
// 2 doors for 3 characters"). Warnings do not fail a load.

#include <ostream>
#include <string>
#include <vector>

namespace tilerush::content {

struct ReportEntry {
  std::string file;     ///< relative to the data folder
  std::string pointer;  ///< a JSON pointer into the file, "" for the whole file
  std::string reason;
  bool warning = false;

  /// "file#pointer: reason" (no "#" part for the whole file).
  std::string Text() const;
};

class Report {
 public:
  void Fault(std::string file, std::string pointer, std::string reason);
  void Warning(std::string file, std::string pointer, std::string reason);

  const std::vector<ReportEntry>& Entries() const { return entries_; }
  size_t FaultCount() const;
  size_t WarningCount() const { return entries_.size() - FaultCount(); }
  bool Ok() const { return FaultCount() == 0; }
  /// True when some fault's text contains `needle` (for tests and tools).
  bool HasFault(const std::string& needle) const;

  /// One line per entry, "error: " or "warning: " first.
  void Print(std::ostream& out) const;
  /// Each entry as an error or warning of the log (and so on stderr), in the text Print gives.
  void Log() const;

 private:
  std::vector<ReportEntry> entries_;
};

}  // namespace tilerush::content
