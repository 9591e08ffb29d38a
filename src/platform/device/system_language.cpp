/*
 * Turns locale codes from the operating system into SystemLanguage values, and converts those
 * values to and from their English names. FromSystem gathers raw codes in order of preference and
 * hands each to Add, which parses it with SystemLanguageFromCode and keeps only its first
 * appearance. The kLanguages table serves the name lookups and the code lookup alike, except that
 * Chinese is decided by script or region in code. An override other than Unknown replaces the
 * system's answer entirely. No result is cached, so without an override every query reads the
 * system again.
 */
#include "platform/device/system_language.h"

#include <SDL.h>

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

// Entries of `codes` left out of an initializer are empty views, which the lookup has to skip.
// SerboCroatian already fills all four, so a fifth code for one language needs a larger array.
struct LanguageInfo {
  SystemLanguage language;
  std::string_view name;
  /// ISO 639-1 codes (and old aliases) that name it; Chinese is split by region below.
  std::array<std::string_view, 4> codes;
};

// The three Chinese rows carry no codes because "zh" is handled before the table is searched; they
// are here for their names. The Unknown row makes the name "Unknown" parse to that member.
constexpr LanguageInfo kLanguages[] = {
    {SystemLanguage::Afrikaans, "Afrikaans", {"af"}},
    {SystemLanguage::Arabic, "Arabic", {"ar"}},
    {SystemLanguage::Basque, "Basque", {"eu"}},
    {SystemLanguage::Belarusian, "Belarusian", {"be"}},
    {SystemLanguage::Bulgarian, "Bulgarian", {"bg"}},
    {SystemLanguage::Catalan, "Catalan", {"ca"}},
    {SystemLanguage::Chinese, "Chinese", {}},
    {SystemLanguage::Czech, "Czech", {"cs"}},
    {SystemLanguage::Danish, "Danish", {"da"}},
    {SystemLanguage::Dutch, "Dutch", {"nl"}},
    {SystemLanguage::English, "English", {"en"}},
    {SystemLanguage::Estonian, "Estonian", {"et"}},
    {SystemLanguage::Faroese, "Faroese", {"fo"}},
    {SystemLanguage::Finnish, "Finnish", {"fi"}},
    {SystemLanguage::French, "French", {"fr"}},
    {SystemLanguage::German, "German", {"de"}},
    {SystemLanguage::Greek, "Greek", {"el"}},
    {SystemLanguage::Hebrew, "Hebrew", {"he", "iw"}},
    {SystemLanguage::Hungarian, "Hungarian", {"hu"}},
    {SystemLanguage::Icelandic, "Icelandic", {"is"}},
    {SystemLanguage::Indonesian, "Indonesian", {"id", "in"}},
    {SystemLanguage::Italian, "Italian", {"it"}},
    {SystemLanguage::Japanese, "Japanese", {"ja"}},
    {SystemLanguage::Korean, "Korean", {"ko"}},
    {SystemLanguage::Latvian, "Latvian", {"lv"}},
    {SystemLanguage::Lithuanian, "Lithuanian", {"lt"}},
    {SystemLanguage::Norwegian, "Norwegian", {"no", "nb", "nn"}},
    {SystemLanguage::Polish, "Polish", {"pl"}},
    {SystemLanguage::Portuguese, "Portuguese", {"pt"}},
    {SystemLanguage::Romanian, "Romanian", {"ro", "mo"}},
    {SystemLanguage::Russian, "Russian", {"ru"}},
    {SystemLanguage::SerboCroatian, "SerboCroatian", {"sh", "sr", "hr", "bs"}},
    {SystemLanguage::Slovak, "Slovak", {"sk"}},
    {SystemLanguage::Slovenian, "Slovenian", {"sl"}},
    {SystemLanguage::Spanish, "Spanish", {"es"}},
    {SystemLanguage::Swedish, "Swedish", {"sv"}},
    {SystemLanguage::Thai, "Thai", {"th"}},
    {SystemLanguage::Turkish, "Turkish", {"tr"}},
    {SystemLanguage::Ukrainian, "Ukrainian", {"uk"}},
    {SystemLanguage::Vietnamese, "Vietnamese", {"vi"}},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", {}},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional", {}},
    {SystemLanguage::Hindi, "Hindi", {"hi"}},
    {SystemLanguage::Unknown, "Unknown", {}},
};

// The one override slot, shared by reader and setter; Unknown stands for no override, so it cannot
// itself be forced.
SystemLanguage& Override() {
  static SystemLanguage language = SystemLanguage::Unknown;
  return language;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

/// Traditional characters are written in Taiwan, Hong Kong and Macau, or wherever the
/// locale names the Hant script.
SystemLanguage Chinese(std::string_view rest) {
  // `rest` still has its separator and any encoding, hence a search instead of a comparison:
  // "_TW.UTF-8" becomes "_tw.utf-8", which contains "tw". A bare "zh" leaves it empty and falls
  // through to Simplified.
  const std::string r = Lower(rest);
  for (std::string_view traditional : {"hant", "tw", "hk", "mo"}) {
    if (r.find(traditional) != std::string::npos) return SystemLanguage::ChineseTraditional;
  }
  return SystemLanguage::ChineseSimplified;
}

/// Appends the language of `code` unless it is unknown or listed already.
void Add(std::vector<SystemLanguage>& out, std::string_view code) {
  // Regions collapse here, so "pt_BR" followed by "pt" adds Portuguese once. "C" and "POSIX" match
  // no code and are dropped.
  const SystemLanguage language = SystemLanguageFromCode(code);
  if (language == SystemLanguage::Unknown) return;
  for (SystemLanguage l : out)
    if (l == language) return;
  out.push_back(language);
}

#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
// SDL lists LANG before LANGUAGE's fallbacks; gettext, and so the desktop, reads
// LANGUAGE first: "it:fr" means Italian, else French, whatever LANG says.
std::vector<SystemLanguage> FromSystem() {
  // With LANGUAGE "it:fr" and only LANG set, to "de_DE.UTF-8", the result is Italian, French,
  // German.
  std::vector<SystemLanguage> out;
  if (const char* list = SDL_getenv("LANGUAGE")) {
    std::string_view rest(list);
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      // Without a colon the count is npos and the whole remainder is taken. An empty entry, as in
      // "it::fr", parses to Unknown and adds nothing.
      Add(out, rest.substr(0, colon));
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // An empty variable counts as unset and the next one is tried. A set one ends the search even
    // if its language is unknown.
    if (const char* value = SDL_getenv(name); value != nullptr && *value != '\0') {
      Add(out, value);
      break;  // the first one set is the locale in force
    }
  }
  return out;
}
#else
std::vector<SystemLanguage> FromSystem() {
  std::vector<SystemLanguage> out;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return out;
  // SDL ends the array with an entry whose language is null. The country may be null too, and is
  // joined with "_" so that SystemLanguageFromCode can split it off again.
  for (const SDL_Locale* l = locales; l->language; ++l) {
    std::string code = l->language;
    if (l->country) code += std::string("_") + l->country;
    Add(out, code);
  }
  SDL_free(locales);
  return out;
}
#endif

}  // namespace

std::vector<SystemLanguage> DeviceLanguages() {
  if (Override() != SystemLanguage::Unknown) return {Override()};
  return FromSystem();
}

SystemLanguage DeviceLanguage() {
  const std::vector<SystemLanguage> languages = DeviceLanguages();
  return languages.empty() ? SystemLanguage::Unknown : languages.front();
}

void SetDeviceLanguageOverride(SystemLanguage language) {
  Override() = language;
}

std::string_view SystemLanguageName(SystemLanguage language) {
  // The returned view points into string literals, so it stays valid for the whole run.
  for (const LanguageInfo& info : kLanguages) {
    if (info.language == language) return info.name;
  }
  return "Unknown";
}

std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
  // The match is exact and case-sensitive: "french" gives nullopt.
  for (const LanguageInfo& info : kLanguages) {
    if (info.name == name) return info.language;
  }
  return std::nullopt;
}

SystemLanguage SystemLanguageFromCode(std::string_view code) {
  // For "pt_BR.UTF-8" the cut is 2: the language is "pt" and the rest "_BR.UTF-8". The npos test
  // below is needed because substr throws when it starts past the end.
  const size_t cut = code.find_first_of("-_.@");
  const std::string language = Lower(code.substr(0, cut));
  const std::string_view rest = cut == std::string_view::npos ? std::string_view() : code.substr(cut);
  if (language == "zh") return Chinese(rest);
  if (language.empty()) return SystemLanguage::Unknown;
  for (const LanguageInfo& info : kLanguages) {
    for (std::string_view c : info.codes) {
      if (!c.empty() && c == language) return info.language;
    }
  }
  return SystemLanguage::Unknown;
}

}  // namespace engine
