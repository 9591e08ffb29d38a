#pragma once
// The build's version record and its text forms.
//
//   VersionData                 numbers, branch and commit; text forms below
//   VersionUtils::GetVersionData()   the record the build wrote, or none
//
// The build writes the record at configure time (cmake/Version.cmake) as
//   {"major":1,"minor":4,"patch":27,"cloudBuildNumber":312,"branch":"main","commit":"ab12"}
// and embeds it in the binary (TILERUSH_VERSION_JSON in build_info.h), so a moved or
// installed binary knows its version; SetVersionFilePath reads a file instead (a
// command-line option, tests). Members the file lacks keep
// the initial values, the ones an unwritten record holds: 0.1.1, build 0,
// branch "local", commit "unknown".

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

struct VersionData {
  int32_t VersionMajor = 0;
  int32_t VersionMinor = 1;
  int32_t VersionBuild = 1;
  int32_t CloudBuildNumber = 0;
  std::string Branch = "local";
  std::string CommitId = "unknown";

  /// "1.4"
  std::string GetVersionName() const;
  /// "1.4.27"
  std::string GetVersionLongName() const;
  /// "main-ab12"
  std::string GetSourceVersion() const;
  /// "1.4.27-312-main-ab12"
  std::string GetFullDebugVersion() const;
  /// major * 1000000 + minor * 1000 + build, wrapping to 32 bits like the stores' own field.
  int32_t GetVersionCode() const;
};

class VersionUtils {
 public:
  /// The name the record is known by.
  static constexpr std::string_view VersionDataPath = "Version";

  /// The build's record, or a new read of the file set by SetVersionFilePath; none
  /// (with an error entry naming the file and the fault) when that file is missing
  /// or not a version record.
  static std::optional<VersionData> GetVersionData();
  /// Reads a version record from text; throws toolkit::JsonError.
  static VersionData ParseVersionData(std::string_view text);
  /// Writing the record belongs to the build; at run time this only logs an error.
  static void SaveVersionData(const VersionData& version);

  /// The file GetVersionData reads; empty when it reads the build's embedded record.
  static std::filesystem::path VersionFilePath();
  /// Reads the record from `path` from now on; empty returns to the build's record.
  static void SetVersionFilePath(const std::filesystem::path& path);
};

}  // namespace toolkit
