/*
 * Keeps faults and warnings in one list, in the order they were added, with a flag to tell them
 * apart. Counts are worked out from that list on each call. Print and Log both build their lines
 * with Text, so the two outputs stay alike.
 */
#include "content/report.h"

#include <algorithm>

#include "platform/log/log.h"

namespace tilerush::content {

std::string ReportEntry::Text() const {
  std::string text = file;
  if (!pointer.empty()) text += "#" + pointer;
  return text + ": " + reason;
}

void Report::Fault(std::string file, std::string pointer, std::string reason) {
  entries_.push_back({std::move(file), std::move(pointer), std::move(reason), false});
}

void Report::Warning(std::string file, std::string pointer, std::string reason) {
  entries_.push_back({std::move(file), std::move(pointer), std::move(reason), true});
}

size_t Report::FaultCount() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const ReportEntry& e) { return !e.warning; }));
}

bool Report::HasFault(const std::string& needle) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const ReportEntry& e) {
    // The search runs over the joined text, so a needle may span file and pointer, as in
    // "meadow.json#/zones/1".
    return !e.warning && e.Text().find(needle) != std::string::npos;
  });
}

void Report::Log() const {
  for (const ReportEntry& e : entries_)
    engine::Log::Write(e.warning ? engine::LogLevel::Warning : engine::LogLevel::Error, e.Text());
}

void Report::Print(std::ostream& out) const {
  for (const ReportEntry& e : entries_) out << (e.warning ? "warning: " : "error: ") << e.Text() << '\n';
}

}  // namespace tilerush::content
