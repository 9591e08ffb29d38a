/*
 * Turns a folder of JSON files into a list of locales plus the faults met on the way. LoadFolder
 * reads the list file first, then hands each named file's text to ParseLocale, whose member
 * callbacks run the small readers below. Those report bad input by throwing JsonError, and
 * LoadFolder is where it is caught and becomes a fault. A fault in the list file ends the load
 * with no locales, while one in a locale file costs that locale alone.
 */
#include "toolkit/localization/locales_loader.h"

#include "platform/log/log.h"
#include "platform/storage/storage.h"
#include "toolkit/data/json_members.h"
#include "toolkit/data/json_read.h"

namespace toolkit {

namespace fs = std::filesystem;

namespace {

std::string NonEmptyString(const OrderedJson& j) {
  std::string value;
  ReadJson(j, value);
  if (value.empty()) throw JsonError("", "it cannot be empty");
  return value;
}

// Captures `out` by reference, so the target must outlive the read. It is assigned after the
// check, so an empty value leaves it as it was.
JsonMember NonEmptyMember(std::string_view name, std::string& out) {
  return JsonMember::Required(name, [&out](const OrderedJson& v) { out = NonEmptyString(v); });
}

engine::SystemLanguage AsLanguage(const OrderedJson& j) {
  const std::string name = NonEmptyString(j);
  // Unknown is refused although it is a member of the enumeration: SetLanguage takes it as a
  // request for the device's language.
  const auto language = engine::SystemLanguageFromName(name);
  if (!language || *language == engine::SystemLanguage::Unknown) {
    throw JsonError("", "unknown language \"" + name + "\" (languages are named in English, as French)");
  }
  return *language;
}

NumberCulture ReadNumbers(const OrderedJson& j) {
  // Members absent from the JSON keep the defaults set here: {"minimumGroupingDigits": 2} still
  // groups with "," and marks decimals with ".".
  NumberCulture c;
  ReadMembers(j, {
                     OptionalMember("groupSeparator", c.groupSeparator),
                     OptionalMember("decimalSeparator", c.decimalSeparator),
                     OptionalMember("negativeSign", c.negativeSign),
                     OptionalMember("percentPrefix", c.percentPrefix),
                     OptionalMember("percentSuffix", c.percentSuffix),
                     OptionalMember("minimumGroupingDigits", c.minimumGroupingDigits),
                 });
  // With 2, 1234 has one digit before its separator and stays 1234, while 12345 has two and
  // becomes 12,345.
  if (c.minimumGroupingDigits < 1 || c.minimumGroupingDigits > 4) {
    throw JsonError("/minimumGroupingDigits", "it must lie between 1 and 4");
  }
  // Without a decimal separator 1.5 would read 15. An empty group separator is accepted, as it
  // merely leaves the digits together.
  if (c.decimalSeparator.empty()) throw JsonError("/decimalSeparator", "it cannot be empty");
  return c;
}

LocaleDef::KeysDic ReadKeys(const OrderedJson& j) {
  RequireObject(j);
  LocaleDef::KeysDic keys;
  for (const auto& [key, value] : j.items()) {
    // The pointer is relative to `j`. Escaping keeps a key with a slash as one step: "a/b" gives
    // "/a~1b".
    const std::string at = "/" + EscapePointerToken(key);
    if (key.empty()) throw JsonError(at, "a key cannot be empty");
    if (!value.is_string())
      throw JsonError(at, "a translation must be a string, found " + JsonTypeName(value));
    keys.emplace(key, value.get<std::string>());
  }
  return keys;
}

/// A list entry names a file of the folder itself: no folders, no way out of it.
bool PlainFileName(const std::string& name) {
  // An empty fault text means the name passed. The extension must match exactly, so "fr.JSON" is
  // refused, and so is a bare ".json", which has no extension.
  return engine::Storage::InsideFolderFault(name).empty() && name.find('/') == std::string::npos &&
         fs::path(name).extension() == ".json";
}

std::vector<std::string> ReadList(const OrderedJson& j) {
  std::vector<std::string> names;
  ReadMembers(j, {RequiredMember("locales", names)});
  for (size_t i = 0; i < names.size(); ++i) {
    if (!PlainFileName(names[i])) {
      throw JsonError("/locales/" + std::to_string(i),
                      "\"" + names[i] + "\" is not the name of a .json file in this folder");
    }
  }
  return names;
}

// Turns a failed read into a JsonError, so that callers handle missing files and bad contents in
// one catch.
std::string ReadFile(const fs::path& path) {
  auto text = engine::Storage::ReadText(path);
  if (!text) throw JsonError("", text.Error());
  return std::move(text).Value();
}

}  // namespace

std::string LocaleFileFault::Text() const {
  return pointer.empty() ? file + ": " + reason : file + "#" + pointer + ": " + reason;
}

std::shared_ptr<LocaleDef> LocalesLoader::ParseLocale(std::string_view text, std::string_view fileName) {
  // If a reader throws, this partly filled locale is dropped with the exception and the caller
  // never sees it.
  auto locale = std::make_shared<LocaleDef>();
  ReadMembers(
      ParseJsonStrict(text),
      {
          JsonMember::Required("language", [&](const OrderedJson& v) { locale->language = AsLanguage(v); }),
          NonEmptyMember("languageCode", locale->languageCode),
          JsonMember::Optional("numbers", [&](const OrderedJson& v) { locale->numbers = ReadNumbers(v); }),
          JsonMember::Required("keys", [&](const OrderedJson& v) { locale->keys = ReadKeys(v); }),
      });
  locale->file = std::string(fileName);
  return locale;
}

LocalesLoad LocalesLoader::LoadFolder(const fs::path& folder) {
  LocalesLoad load;
  const std::string shown = folder.filename().generic_string();
  const std::string listFile = shown + "/" + kListFile;
  std::vector<std::string> names;
  try {
    names = ReadList(ParseJsonStrict(ReadFile(folder / kListFile)));
  } catch (const JsonError& e) {
    load.faults.push_back({listFile, e.Pointer(), e.Reason()});
    return load;
  }
  for (const std::string& name : names) {
    const std::string file = shown + "/" + name;
    try {
      // A locale that throws is never pushed, so the list has no gaps. If the first listed file
      // fails, the next one that loads becomes the default.
      load.list->locales.push_back(ParseLocale(ReadFile(folder / name), file));
    } catch (const JsonError& e) {
      load.faults.push_back({file, e.Pointer(), e.Reason()});
    }
  }
  return load;
}

// The result is never null but may be empty, which SetLanguage reports as an error.
std::shared_ptr<const LocalesList> LocalesLoader::LoadFolderLogged(const fs::path& folder) {
  LocalesLoad load = LoadFolder(folder);
  for (const LocaleFileFault& fault : load.faults) {
    engine::Log::Error("Locale file " + fault.Text() + "; this locale is left out");
  }
  return load.list;
}

}  // namespace toolkit
