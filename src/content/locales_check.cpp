/*
 * Checks the locale files of a data folder and writes the findings to a Report. The folder is
 * loaded once; the loader's own faults, unlisted files and repeated languages or codes come first.
 * The first loaded locale is the default: its texts are parsed into a map of placeholders, which
 * must be complete before the other locales are compared with it. A translation whose format is
 * broken or whose placeholders differ is a fault, while missing, unknown and duplicate entries are
 * warnings.
 */
#include "content/locales_check.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "toolkit/data/json_read.h"
#include "toolkit/localization/composite_format.h"
#include "toolkit/localization/locales_loader.h"

namespace tilerush::content {
namespace {

namespace fs = std::filesystem;
using toolkit::LocaleDef;

// Escaping keeps a key with a slash in one piece of the JSON Pointer: "menu/play" becomes
// "/keys/menu~1play".
std::string KeyPointer(const std::string& key) {
  return "/keys/" + toolkit::EscapePointerToken(key);
}

// The indices 0 and 2 give "{0}, {2}". A std::set runs in ascending order, so equal sets print
// alike.
std::string List(const std::set<int>& indices) {
  if (indices.empty()) return "none";
  std::string out;
  for (int i : indices) out += (out.empty() ? "{" : ", {") + std::to_string(i) + "}";
  return out;
}

/// The placeholders of a translation, or a reason it cannot be a format.
struct Placeholders {
  // True only when both the parse and the trial formatting succeed. `used` can be filled while
  // this is false, because it is read before the trial.
  bool ok = false;
  std::set<int> used;
  std::string error;
};

Placeholders Read(const std::string& text) {
  Placeholders p;
  try {
    p.used = toolkit::FormatPlaceholders(text);
    // Whole numbers in every place: a number format that cannot take one shows here.
    const int count = p.used.empty() ? 0 : *p.used.rbegin() + 1;
    // The count is the highest index plus one, not the number of placeholders: a text with {0} and
    // {2} uses two but needs three arguments.
    const std::vector<toolkit::FormatArg> args(static_cast<size_t>(count), toolkit::FormatArg(1234));
    // The result is dropped; the call is made to see whether it throws.
    toolkit::CompositeFormat(text, args);
    p.ok = true;
  } catch (const toolkit::FormatError& e) {
    p.error = e.what();
  }
  return p;
}

void CheckDefault(const LocaleDef& locale, std::map<std::string, Placeholders>& formats, Report& report) {
  for (const auto& [key, text] : locale.keys) {
    Placeholders p = Read(text);
    if (!p.ok) {
      report.Warning(locale.file, KeyPointer(key),
                     "not a composite format (" + p.error +
                         "): its braces show as they are, and "
                         "translations are not checked against it; write {{ and }} for braces");
    }
    // Stored even when the text is no format: CheckTranslation takes a key's presence in the map
    // as proof that the default locale has it, and `ok` as leave to compare.
    formats.emplace(key, std::move(p));
  }
}

void CheckTranslation(const LocaleDef& fallback, const LocaleDef& locale,
                      const std::map<std::string, Placeholders>& formats, Report& report) {
  for (const auto& [key, text] : fallback.keys) {
    if (!locale.keys.contains(key)) {
      report.Warning(locale.file, "/keys", "no translation of \"" + key + "\" (shows as #" + key + "#)");
    }
  }
  for (const auto& [key, text] : locale.keys) {
    const auto def = formats.find(key);
    if (def == formats.end()) {
      report.Warning(
          locale.file, KeyPointer(key),
          "\"" + key + "\" is not a key of the default locale " + fallback.file + "; nothing shows it");
      continue;
    }
    // The default text gives nothing to compare with, and CheckDefault has already warned about
    // it.
    if (!def->second.ok) continue;
    // Sets are compared, so order and repetition are free: "{1} of {0}" matches "{0}/{1}", but a
    // text with only {0} does not.
    const Placeholders p = Read(text);
    if (!p.ok) {
      report.Fault(locale.file, KeyPointer(key), "not a composite format: " + p.error);
    } else if (p.used != def->second.used) {
      report.Fault(
          locale.file, KeyPointer(key),
          "placeholders " + List(p.used) + " where the default locale has " + List(def->second.used));
    }
  }
}

void CheckDuplicates(const std::vector<std::shared_ptr<const LocaleDef>>& locales, Report& report) {
  std::map<engine::SystemLanguage, std::string> languages;
  std::map<std::string, std::string> codes;
  for (const auto& locale : locales) {
    // emplace keeps the entry that is already there and returns it, so a third locale for a
    // language is also reported against the first.
    const auto [language, newLanguage] = languages.emplace(locale->language, locale->file);
    if (!newLanguage) {
      report.Warning(locale->file, "/language",
                     "a second locale for " + std::string(engine::SystemLanguageName(locale->language)) +
                         "; " + language->second + " comes first and is the one used");
    }
    const auto [code, newCode] = codes.emplace(locale->languageCode, locale->file);
    if (!newCode) {
      report.Warning(locale->file, "/languageCode",
                     "code \"" + locale->languageCode + "\" is also " + code->second + "'s");
    }
  }
}

void CheckUnlisted(const fs::path& folder, const std::set<std::string>& loadedOrFaulty, Report& report) {
  std::error_code error;
  const std::string shown = folder.filename().generic_string();
  // With the error code passed in, a folder that cannot be opened gives no entries instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().generic_string();
    if (entry.path().extension() != ".json" || name == toolkit::LocalesLoader::kListFile) continue;
    // The set also holds files the loader found faults in, so a listed file that failed to load is
    // not called unlisted as well.
    if (!loadedOrFaulty.contains(shown + "/" + name)) {
      report.Warning(
          shown + "/" + name, "",
          std::string("not listed in ") + toolkit::LocalesLoader::kListFile + "; it is never loaded");
    }
  }
}

}  // namespace

void CheckLocales(const fs::path& dataDir, Report& report) {
  const fs::path folder = dataDir / toolkit::LocalesLoader::kFolder;
  const toolkit::LocalesLoad load = toolkit::LocalesLoader::LoadFolder(folder);
  std::set<std::string> seen;
  for (const auto& fault : load.faults) {
    report.Fault(fault.file, fault.pointer, fault.reason);
    seen.insert(fault.file);
  }
  const auto& locales = load.list->locales;
  for (const auto& locale : locales) seen.insert(locale->file);
  // Done before the early return below, so unlisted files are named even when no locale loads.
  CheckUnlisted(folder, seen, report);
  if (locales.empty()) {
    report.Fault(std::string(toolkit::LocalesLoader::kFolder) + "/" + toolkit::LocalesLoader::kListFile, "",
                 "no locale loads: every text would read #####");
    return;
  }
  CheckDuplicates(locales, report);
  std::map<std::string, Placeholders> formats;
  // front() relies on the empty check above. The map must be filled before the loop, or each
  // translated key would look unknown to the default.
  CheckDefault(*locales.front(), formats, report);
  for (size_t i = 1; i < locales.size(); ++i)
    CheckTranslation(*locales.front(), *locales[i], formats, report);
}

}  // namespace tilerush::content
