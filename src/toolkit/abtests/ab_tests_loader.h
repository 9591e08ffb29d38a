#pragma once
// Reads the A/B definitions from their data files (data/abtests/):
//
//   cohorts.json   {"cohortPercentageChance":0.25,"cohorts":["A","B"]}
//   features.json  {"features":[{"id":"Ads_Banner","defaultOn":false,
//                                "modifierCohort":[{"cohort":"A","onModifier":true}]}]}
//
// Required: cohortPercentageChance (0 to 1), cohorts (non-empty names), each
// feature's id. Optional: defaultOn (false), modifierCohort (none), onModifier
// (true). Unknown members are refused, so a misspelt field cannot pass unnoticed.
// A bad file throws ABTestsDataError naming the file, the JSON pointer and the
// reason; doubtful but usable content (a feature id twice, an override naming a
// cohort that does not exist, chances that leave cohorts undrawable) is logged
// as a warning in the same form.

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "toolkit/abtests/ab_defs.h"

namespace toolkit {

/// A data file that cannot be used: "<file>: <pointer>: <reason>" ("<file>: <reason>"
/// for a file that cannot be read at all).
class ABTestsDataError : public std::runtime_error {
 public:
  ABTestsDataError(std::string file, std::string pointer, std::string reason, std::string message)
      : std::runtime_error(std::move(message)),
        file_(std::move(file)),
        pointer_(std::move(pointer)),
        reason_(std::move(reason)) {}

  const std::string& File() const { return file_; }
  const std::string& Pointer() const { return pointer_; }  ///< "" for the whole file
  const std::string& Reason() const { return reason_; }

 private:
  std::string file_, pointer_, reason_;
};

/// Told each doubtful but usable finding; the loader logs them as warnings when none is given.
using ABTestsWarningSink =
    std::function<void(std::string_view file, std::string_view pointer, std::string_view reason)>;

struct ABTestsDefs {
  ABCohortsDef cohorts;
  ABFeaturesDef features;
};

class ABTestsLoader {
 public:
  static constexpr const char* kCohortsFile = "cohorts.json";
  static constexpr const char* kFeaturesFile = "features.json";

  /// The designers' folder in the source tree.
  static std::filesystem::path DefaultFolder();

  /// Both files of `folder`, checked against each other. Throws ABTestsDataError.
  static ABTestsDefs LoadFolder(const std::filesystem::path& folder, const ABTestsWarningSink& warn = {});
  static ABCohortsDef LoadCohorts(const std::filesystem::path& file);
  static ABFeaturesDef LoadFeatures(const std::filesystem::path& file);

  /// The text of a cohorts file; `fileName` only names it in messages.
  static ABCohortsDef ParseCohorts(std::string_view text, std::string_view fileName);
  static ABFeaturesDef ParseFeatures(std::string_view text, std::string_view fileName);
};

}  // namespace toolkit
