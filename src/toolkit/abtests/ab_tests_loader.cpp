/*
 * Turns the text of the two JSON files into A/B definitions. Text is parsed strictly and read into
 * file-local records, whose ReadJson overloads add the checks on names and ranges. A JsonError
 * from either step becomes an ABTestsDataError that carries the file name. The warning passes run
 * after a successful parse; they report findings and leave the definitions unchanged. LoadFolder
 * reads the cohorts first because the features are then checked against them.
 */
#include "toolkit/abtests/ab_tests_loader.h"

#include <cmath>
#include <set>
#include <unordered_set>

#include "platform/log/log.h"
#include "platform/storage/storage.h"
#include "toolkit/abtests/toolkit_ab_cohort_provider.h"
#include "toolkit/data/json_members.h"
#include "toolkit/data/json_read.h"

namespace toolkit {

namespace fs = std::filesystem;

namespace {

// An empty pointer stands for the whole document, so it prints as "cohorts.json: (document)"
// instead of leaving a gap.
std::string Place(std::string_view file, std::string_view pointer) {
  return std::string(file) + ": " + (pointer.empty() ? std::string("(document)") : std::string(pointer));
}

/// To `sink`, or to the log when there is none.
void Warn(const ABTestsWarningSink& sink, std::string_view file, std::string_view pointer,
          std::string_view reason) {
  if (sink) {
    sink(file, pointer, reason);
    return;
  }
  engine::Log::Warning(Place(file, pointer) + ": " + std::string(reason));
}

void ReadNonEmptyName(const OrderedJson& j, std::string& out) {
  ReadJson(j, out);
  if (out.empty()) throw JsonError("", "a name cannot be empty");
}

// Records of the files, read with their own checks (found by ADL from ReadJson).
struct CohortsFile {
  ABCohortsDef def;
};
struct FeaturesFile {
  ABFeaturesDef def;
};
// A type of its own, so that a list of names goes through the overload that refuses empty ones; a
// list of plain strings would let "" pass.
struct CohortName {
  std::string value;
};
struct FeatureEntry {
  ABFeature value;
};
struct ModifierEntry {
  ABCohortDef value;
};

void ReadJson(const OrderedJson& j, CohortName& name) {
  ReadNonEmptyName(j, name.value);
}

// The lambda keeps a reference to `out`, so the target must outlive the returned member. Callers
// here pass it straight to ReadMembers, while the record is still alive.
JsonMember NameMember(std::string_view member, std::string& out) {
  return JsonMember::Required(member, [&out](const OrderedJson& v) { ReadNonEmptyName(v, out); });
}

void ReadJson(const OrderedJson& j, CohortsFile& file) {
  std::vector<CohortName> names;
  ReadMembers(j, {
                     RequiredMember("cohortPercentageChance", file.def.cohortPercentageChance),
                     RequiredMember("cohorts", names),
                 });
  const float chance = file.def.cohortPercentageChance;
  // Written as a negated range test so that NaN is refused too: every comparison with NaN is
  // false, and `chance < 0 || chance > 1` would accept it.
  if (!(chance >= 0.0f && chance <= 1.0f)) {
    throw JsonError("/cohortPercentageChance", "the chance must lie between 0 and 1");
  }
  for (CohortName& n : names) file.def.cohorts.push_back(std::move(n.value));
}

void ReadJson(const OrderedJson& j, ModifierEntry& entry) {
  ReadMembers(j, {
                     NameMember("cohort", entry.value.cohort),
                     OptionalMember("onModifier", entry.value.onModifier),
                 });
}

void ReadJson(const OrderedJson& j, FeatureEntry& entry) {
  std::vector<ModifierEntry> modifiers;
  ReadMembers(j, {
                     NameMember("id", entry.value.id),
                     OptionalMember("defaultOn", entry.value.defaultOn),
                     OptionalMember("modifierCohort", modifiers),
                 });
  // Without a modifierCohort member the local list stays empty, and the feature keeps its default
  // for every cohort.
  for (ModifierEntry& m : modifiers) entry.value.modifierCohort.push_back(std::move(m.value));
}

void ReadJson(const OrderedJson& j, FeaturesFile& file) {
  std::vector<FeatureEntry> entries;
  ReadMembers(j, {RequiredMember("features", entries)});
  for (FeatureEntry& e : entries) file.def.features.push_back(std::move(e.value));
}

// Parses and reads one whole file as `File`. Callers see a single error type, whether the JSON
// itself is malformed or a value breaks a rule.
template <class File>
File ParseFile(std::string_view text, std::string_view fileName) {
  try {
    File file;
    ReadJson(ParseJsonStrict(text), file);
    return file;
  } catch (const JsonError& e) {
    throw ABTestsDataError(std::string(fileName), e.Pointer(), e.Reason(),
                           Place(fileName, e.Pointer()) + ": " + e.Reason());
  }
}

std::string ReadFileText(const fs::path& file) {
  auto text = engine::Storage::ReadText(file);
  // The message is built by hand because Place would add "(document)", which makes no sense for a
  // file that could not be read.
  if (!text) throw ABTestsDataError(file.string(), "", text.Error(), file.string() + ": " + text.Error());
  return std::move(text).Value();
}

void WarnAboutCohorts(const ABCohortsDef& def, std::string_view fileName, const ABTestsWarningSink& warn) {
  // Starts with the control name already seen, so a file that lists "Control" itself is reported
  // as a repeat: the provider puts that name in front anyway.
  std::set<std::string> seen{std::string(ToolkitABCohortProvider::ControlCohortName)};
  for (size_t i = 0; i < def.cohorts.size(); ++i) {
    if (!seen.insert(def.cohorts[i]).second) {
      Warn(warn, fileName, "/cohorts/" + std::to_string(i),
           "cohort \"" + def.cohorts[i] + "\" is listed twice");
    }
  }
  // Each candidate, "Control" included, adds the chance; candidates past a sum of 1 are never drawn.
  const double total =
      static_cast<double>(def.cohortPercentageChance) * static_cast<double>(def.cohorts.size() + 1);
  // The margin absorbs float rounding: 0.2 read as a float and multiplied by 5 candidates gives
  // about 1.000000015, which must not warn. Four listed cohorts at 0.25 make 5 candidates and
  // 1.25, which does.
  if (total > 1.0 + 1e-6) {
    Warn(warn, fileName, "/cohortPercentageChance",
         "the chances add up to " + std::to_string(total) + ": cohorts past a sum of 1 are never drawn");
  }
}

void WarnAboutFeatures(const ABFeaturesDef& def, const ABCohortsDef* cohorts, std::string_view fileName,
                       const ABTestsWarningSink& warn) {
  std::unordered_set<std::string> ids;
  std::unordered_set<std::string> known;
  if (cohorts != nullptr) {
    for (const std::string& c : ToolkitABCohortProvider::GetAvailableCohorts(*cohorts)) known.insert(c);
  }
  for (size_t i = 0; i < def.features.size(); ++i) {
    const ABFeature& f = def.features[i];
    const std::string at = "/features/" + std::to_string(i);
    // The first definition counts because ABFeaturesController stops at the first entry with a
    // matching id.
    if (!ids.insert(f.id).second)
      Warn(warn, fileName, at + "/id", "feature \"" + f.id + "\" is defined twice; the first one is used");
    // Without a cohort list `known` is empty and every override would look wrong, so the null test
    // in the loop condition skips the check.
    for (size_t m = 0; m < f.modifierCohort.size() && cohorts != nullptr; ++m) {
      const std::string& c = f.modifierCohort[m].cohort;
      if (!known.contains(c)) {
        Warn(warn, fileName, at + "/modifierCohort/" + std::to_string(m) + "/cohort",
             "cohort \"" + c + "\" is not one of the cohorts of " + std::string(ABTestsLoader::kCohortsFile));
      }
    }
  }
}

}  // namespace

fs::path ABTestsLoader::DefaultFolder() {
  return fs::path(TILERUSH_SOURCE_DATA_DIR) / "abtests";
}

ABCohortsDef ABTestsLoader::ParseCohorts(std::string_view text, std::string_view fileName) {
  ABCohortsDef def = ParseFile<CohortsFile>(text, fileName).def;
  // The empty sink sends the findings to the log.
  WarnAboutCohorts(def, fileName, {});
  return def;
}

ABFeaturesDef ABTestsLoader::ParseFeatures(std::string_view text, std::string_view fileName) {
  ABFeaturesDef def = ParseFile<FeaturesFile>(text, fileName).def;
  // A features text on its own has no cohorts to compare with, so repeated ids are the one thing
  // checked here.
  WarnAboutFeatures(def, nullptr, fileName, {});
  return def;
}

ABCohortsDef ABTestsLoader::LoadCohorts(const fs::path& file) {
  return ParseCohorts(ReadFileText(file), file.string());
}

ABFeaturesDef ABTestsLoader::LoadFeatures(const fs::path& file) {
  return ParseFeatures(ReadFileText(file), file.string());
}

ABTestsDefs ABTestsLoader::LoadFolder(const fs::path& folder, const ABTestsWarningSink& warn) {
  ABTestsDefs defs;
  const fs::path cohortsFile = folder / kCohortsFile;
  // Uses ParseFile directly: LoadCohorts would send its warnings to the log and bypass `warn`.
  defs.cohorts = ParseFile<CohortsFile>(ReadFileText(cohortsFile), cohortsFile.string()).def;
  WarnAboutCohorts(defs.cohorts, cohortsFile.string(), warn);
  const fs::path featuresFile = folder / kFeaturesFile;
  defs.features = ParseFile<FeaturesFile>(ReadFileText(featuresFile), featuresFile.string()).def;
  WarnAboutFeatures(defs.features, &defs.cohorts, featuresFile.string(), warn);
  return defs;
}

}  // namespace toolkit
