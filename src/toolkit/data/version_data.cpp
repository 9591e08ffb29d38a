/*
 * Turns a JSON version record into a VersionData and formats its fields as text or as one integer
 * code. GetVersionData picks the source on every call, with no caching: the override path when one
 * is set, otherwise the embedded record. Both routes go through ParseVersionData, whose JsonError
 * is caught there, logged and turned into an empty optional.
 */
#include "toolkit/data/version_data.h"

#include <fmt/format.h>

#include "build_info.h"
#include "platform/log/log.h"
#include "platform/storage/storage.h"
#include "toolkit/data/json_read.h"

namespace toolkit {

namespace {

// A function-local static is built on first use, and the returned reference serves both the getter
// and the setter.
std::filesystem::path& OverridePath() {
  static std::filesystem::path path;
  return path;
}

}  // namespace

std::string VersionData::GetVersionName() const {
  return fmt::format("{0}.{1}", VersionMajor, VersionMinor);
}

std::string VersionData::GetVersionLongName() const {
  return fmt::format("{0}.{1}.{2}", VersionMajor, VersionMinor, VersionBuild);
}

std::string VersionData::GetSourceVersion() const {
  return fmt::format("{0}-{1}", Branch, CommitId);
}

std::string VersionData::GetFullDebugVersion() const {
  return fmt::format("{0}.{1}.{2}-{3}-{4}-{5}", VersionMajor, VersionMinor, VersionBuild, CloudBuildNumber,
                     Branch, CommitId);
}

int32_t VersionData::GetVersionCode() const {
  // Summed in 64 bits so that large parts cannot overflow a signed int: 1.4.27 gives 1004027,
  // while major 2148 alone gives 2148000000, which the cast below wraps to -2146967296.
  const int64_t code = int64_t{VersionMajor} * 1000000 + int64_t{VersionMinor} * 1000 + int64_t{VersionBuild};
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(code)));
}

VersionData VersionUtils::ParseVersionData(std::string_view text) {
  const OrderedJson j = ParseJsonStrict(text);
  RequireObject(j);
  VersionData data;
  // An absent member keeps its initial value, but a present one of the wrong type throws, so
  // "major":null is a fault; members not read here are ignored.
  ReadMember(j, "major", data.VersionMajor);
  ReadMember(j, "minor", data.VersionMinor);
  ReadMember(j, "patch", data.VersionBuild);
  ReadMember(j, "cloudBuildNumber", data.CloudBuildNumber);
  ReadMember(j, "branch", data.Branch);
  ReadMember(j, "commit", data.CommitId);
  return data;
}

std::optional<VersionData> VersionUtils::GetVersionData() {
  const std::filesystem::path path = VersionFilePath();
  if (path.empty()) {
    try {
      return ParseVersionData(TILERUSH_VERSION_JSON);
    } catch (const JsonError& e) {
      engine::Log::Error(std::string("No version data: the build's record: ") + e.what());
      return std::nullopt;
    }
  }
  const auto text = engine::Storage::ReadText(path);
  if (!text) {
    engine::Log::Error("No version data: " + text.Error());
    return std::nullopt;
  }
  try {
    return ParseVersionData(text.Value());
  } catch (const JsonError& e) {
    engine::Log::Error("No version data: \"" + path.string() + "\": " + e.what());
    return std::nullopt;
  }
}

void VersionUtils::SaveVersionData(const VersionData& /*version*/) {
  engine::Log::Error("SaveVersionData should be called only in editor (nothing done outside editor)");
}

std::filesystem::path VersionUtils::VersionFilePath() {
  return OverridePath();
}

void VersionUtils::SetVersionFilePath(const std::filesystem::path& path) {
  OverridePath() = path;
}

}  // namespace toolkit
