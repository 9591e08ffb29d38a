/*
 * Checks how texts follow the chosen language, from locale files on disk to labels in a scene. The
 * fixture builds three small locales in memory; a manager picks one by language, by the device's
 * preferences or directly, announces the change, and LocalizedText components rewrite their labels
 * in answer. The loader tests write real files to a temporary folder and check which are kept and
 * how the others are reported. Device language and environment variables are shared by the whole
 * process, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/system_language.h"
#include "platform/devtools/dev_overlay.h"
#include "platform/devtools/dev_panels.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/storage_test_folder.h"
#include "platform/ui/text.h"
#include "toolkit/localization/locales_loader.h"
#include "toolkit/localization/localization_manager.h"
#include "toolkit/localization/localization_utils.h"
#include "toolkit/localization/localized_text.h"

namespace toolkit {
namespace {

using engine::LogLevel;
using engine::SystemLanguage;

// Fills in only what lookups need; the number culture and the file name keep their defaults.
std::shared_ptr<LocaleDef> Locale(SystemLanguage language, std::string code,
                                  std::initializer_list<std::pair<const std::string, std::string>> keys) {
  auto locale = std::make_shared<LocaleDef>();
  locale->language = language;
  locale->languageCode = std::move(code);
  locale->keys = LocaleDef::KeysDic(keys);
  return locale;
}

class LocalizationTest : public ::testing::Test {
 protected:
  LocalizationTest() {
    // "bad" asks for a second argument, which the format test never passes. "score" is left out of
    // the French locale so that a missing key can be seen.
    english = Locale(SystemLanguage::English, "EN",
                     {{"menu_play", "PLAY"}, {"score", "{0} pts"}, {"bad", "{1} pts"}});
    french = Locale(SystemLanguage::French, "FR", {{"menu_play", "JOUER"}, {"blank", ""}});
    otherFrench = Locale(SystemLanguage::French, "FR2", {{"menu_play", "JOUEZ"}});
    auto list = std::make_shared<LocalesList>();
    // The order matters: English comes first and is what the manager falls back to, and French
    // precedes the second locale of the same language, which a search by language therefore never
    // reaches.
    list->locales = {english, french, otherFrench};
    locales = list;
  }
  // The override outlives the fixture, so without this reset a later test would see the language
  // forced here instead of the one its environment names.
  ~LocalizationTest() override { engine::SetDeviceLanguageOverride(SystemLanguage::Unknown); }

  /// A manager awoken with `list`; it picks the device's language when `autoSetLang`.
  LocalizationManager& Manager(std::shared_ptr<const LocalesList> list, bool autoSetLang = false) {
    engine::GameObject& go = scene.CreateGameObject("Localization");
    // Kept inactive while the fields are set, so that the manager wakes with its list, its flag
    // and its listener in place. Added to an active object, it would choose a language before the
    // list was assigned, and the counter would miss that first change.
    go.SetActive(false);
    auto& manager = go.AddComponent<LocalizationManager>();
    manager.localesList = std::move(list);
    manager.autoSetLang = autoSetLang;
    manager.OnLangChanged.Add([this] { ++changes; });
    go.SetActive(true);
    return manager;
  }

  /// A label with a LocalizedText on `key`, awake from now on.
  engine::Text& Label(const std::string& key) {
    engine::GameObject& go = scene.CreateGameObject("Label");
    // Inactive for the same reason as in Manager: the key has to be set before LocalizedText wakes
    // and looks it up.
    go.SetActive(false);
    auto& label = go.AddComponent<engine::Text>();
    go.AddComponent<TextWrapper>();
    go.AddComponent<LocalizedText>().key = key;
    go.SetActive(true);
    return label;
  }

  engine::Scene scene;
  // The fixture holds a share of each locale, so the raw pointers compared with CurrentLocale()
  // stay valid through the test.
  std::shared_ptr<LocaleDef> english, french, otherFrench;
  std::shared_ptr<const LocalesList> locales;
  int changes = 0;
};

TEST_F(LocalizationTest, LookupRule) {
  // The rows follow the order of the rule: the empty key is settled before the locale is looked
  // at, then a missing locale gives five hashes whatever the key, and only then is the key
  // searched. An empty translation counts as found, so it does not turn into a marker.
  const struct {
    const LocaleDef* locale;
    const char* key;
    const char* expected;
  } cases[] = {
      {french.get(), "", ""},                     // an empty key, even with a locale
      {nullptr, "", ""},                          // and without one
      {nullptr, "menu_play", "#####"},            // no locale
      {french.get(), "menu_play", "JOUER"},       // a translation
      {french.get(), "blank", ""},                // an empty translation is one
      {french.get(), "score", "#score#"},         // a missing key shows itself
      {french.get(), "Menu_Play", "#Menu_Play#"}  // keys are case-sensitive
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(LocalizationUtils::Localize(c.locale, c.key), c.expected);
  }
}

TEST_F(LocalizationTest, TheFirstLocaleOfALanguageWinsAndEveryChangeIsAnnounced) {
  LocalizationManager& manager = Manager(locales);
  EXPECT_EQ(manager.CurrentLocale(), nullptr) << "without autoSetLang nothing is chosen";
  EXPECT_EQ(manager.Localize("menu_play"), "#####");
  manager.SetLanguage(SystemLanguage::French);
  EXPECT_EQ(manager.CurrentLocale(), french.get());
  EXPECT_EQ(manager.Localize("menu_play"), "JOUER");
  // TestLocale takes the locale itself and skips the search by language, which is how the second
  // French one can be shown at all.
  manager.TestLocale(otherFrench);
  EXPECT_EQ(manager.Localize("menu_play"), "JOUEZ");
  manager.TestLocale(nullptr);
  EXPECT_EQ(manager.Localize("menu_play"), "#####");
  // One announcement for SetLanguage and one for each TestLocale call, the change to no locale
  // included.
  EXPECT_EQ(changes, 3);
}

TEST_F(LocalizationTest, TheDevicesLanguageIsChosenAtCreationAndStandsInForUnknown) {
  // Set before the manager is made, because the choice happens as it wakes.
  engine::SetDeviceLanguageOverride(SystemLanguage::French);
  LocalizationManager& manager = Manager(locales, /*autoSetLang=*/true);
  EXPECT_EQ(manager.CurrentLocale(), french.get());
  EXPECT_EQ(changes, 1);

  engine::SetDeviceLanguageOverride(SystemLanguage::Japanese);
  engine::LogCapture log;
  // Two steps in one call: Unknown is replaced by the device's language, Japanese, and as no
  // locale exists for that, the first of the list, English, is taken.
  manager.SetLanguage(SystemLanguage::Unknown);
  EXPECT_EQ(manager.CurrentLocale(), english.get());
  EXPECT_TRUE(
      log.Contains(LogLevel::Info, "No specific locale found for languageJapanese. Using default : English"));
  EXPECT_EQ(changes, 2);
}

#if defined(__unix__)
// The desktop's preferred languages come from the locale variables, LANGUAGE's list
// first: the game speaks the first of them it has a locale for.
TEST_F(LocalizationTest, TheFirstPreferredLanguageWithALocaleIsChosen) {
  constexpr std::array<const char*, 4> kVariables = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  // An optional tells a variable that was not set from one set to an empty text, so the restore
  // below can bring back either state.
  std::array<std::optional<std::string>, kVariables.size()> saved;
  for (size_t i = 0; i < kVariables.size(); ++i)
    if (const char* v = std::getenv(kVariables[i])) saved[i] = v;
  const struct {
    const char* language;
    const char* lang;
    std::vector<SystemLanguage> preferred;
    const LocaleDef* chosen;
  } cases[] = {
      {"it:fr",
       "en_US.UTF-8",
       {SystemLanguage::Italian, SystemLanguage::French, SystemLanguage::English},
       french.get()},
      {"it:fr", "C.UTF-8", {SystemLanguage::Italian, SystemLanguage::French}, french.get()},
      {"", "fr_CA.UTF-8", {SystemLanguage::French}, french.get()},
      {"ja:it", "C", {SystemLanguage::Japanese, SystemLanguage::Italian}, english.get()},
      {"de_AT:de:en", "", {SystemLanguage::German, SystemLanguage::English}, english.get()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " / " + c.lang);
    // All four are cleared for each row, otherwise LC_ALL or LC_MESSAGES of the machine running
    // the test would have a say in the result.
    for (const char* name : kVariables) ::unsetenv(name);
    ::setenv("LANGUAGE", c.language, 1);
    ::setenv("LANG", c.lang, 1);
    // Row one joins LANGUAGE "it:fr" and LANG "en_US.UTF-8" into Italian, French, English; there
    // is no Italian locale, so French is chosen. "C" adds no language, and "de_AT:de" gives German
    // only once. When no preferred language has a locale, as with "ja:it", the first of the list
    // is used.
    EXPECT_EQ(engine::DeviceLanguages(), c.preferred);
    LocalizationManager& manager = Manager(locales, /*autoSetLang=*/true);
    EXPECT_EQ(manager.CurrentLocale(), c.chosen);
    scene.Destroy(manager.GetGameObject());
    // The frame lets the destruction take effect, so that the next row does not start with this
    // row's manager still in the scene.
    scene.RunFrame(0.02);
  }
  // The loop above uses EXPECT and not ASSERT, so a failed row still reaches this restore.
  for (size_t i = 0; i < kVariables.size(); ++i) {
    if (saved[i])
      ::setenv(kVariables[i], saved[i]->c_str(), 1);
    else
      ::unsetenv(kVariables[i]);
  }
}
#endif

TEST_F(LocalizationTest, AnEmptyListLeavesNoLocaleAndRaisesNothing) {
  engine::LogCapture log;
  LocalizationManager& manager = Manager(std::make_shared<LocalesList>(), /*autoSetLang=*/true);
  manager.SetLanguage(SystemLanguage::English);
  // One error comes from the automatic choice as the manager wakes, the other from the explicit
  // SetLanguage.
  EXPECT_EQ(log.Count(LogLevel::Error, "No locale defined"), 2u);
  EXPECT_EQ(manager.CurrentLocale(), nullptr);
  EXPECT_EQ(changes, 0);
}

TEST_F(LocalizationTest, LocalizeFormatFillsOrWarnsAndReturnsTheTranslationUnfilled) {
  LocalizationManager& manager = Manager(locales);
  manager.SetLanguage(SystemLanguage::English);
  // Starts after the language is set, so that the empty log below speaks for LocalizeFormat alone.
  engine::LogCapture log;
  EXPECT_EQ(manager.LocalizeFormat("score", 5), "5 pts");
  EXPECT_EQ(log.Entries().size(), 0u);
  // One argument fills index 0 only, so {1} has nothing to take. The player then sees the raw
  // translation, and the fault goes to the log instead of being thrown.
  EXPECT_EQ(manager.LocalizeFormat("bad", 5), "{1} pts");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Locale key bad does not match the required format"));
  EXPECT_EQ(manager.LocalizeFormat("absent", 5), "#absent#") << "a marker has no placeholder to fill";
}

TEST_F(LocalizationTest, ALocalizedTextShowsTheCurrentLanguageAtItsFirstFrameAndFollowsIt) {
  LocalizationManager& manager = Manager(locales);
  manager.SetLanguage(SystemLanguage::French);
  engine::Text& label = Label("menu_play");  // created after the change
  scene.RunFrame(0.016);
  EXPECT_EQ(label.text, "JOUER");
  manager.SetLanguage(SystemLanguage::English);
  // No frame runs between the change and this check: the label is rewritten during the
  // announcement itself.
  EXPECT_EQ(label.text, "PLAY");

  auto& text = *label.GetComponent<LocalizedText>();
  text.ChangeKey("");
  EXPECT_EQ(label.text, "");
  text.ChangeKey("score");
  // LocalizedText passes no arguments, so the placeholder is shown as it stands in the
  // translation.
  EXPECT_EQ(label.text, "{0} pts");

  scene.Destroy(label.GetGameObject());
  scene.RunFrame(0.016);
  // The component must have given up its subscription when it was destroyed, or this announcement
  // would call into an object that is gone. The count of 3 covers the three SetLanguage calls.
  manager.SetLanguage(SystemLanguage::French);  // a destroyed text is not called
  EXPECT_EQ(changes, 3);
}

TEST_F(LocalizationTest, TheLanguageRowDrawsInADeveloperPanel) {
  LocalizationManager& manager = Manager(locales);
  manager.DrawDebug();  // outside an overlay frame: nothing, and no harm
  int drawn = 0;
  // Declared after the variables its lambda captures by reference, so the panel is gone before
  // they are.
  engine::devtools::ScopedDevPanel panel("Lang", [&] {
    manager.DrawDebug();
    // Counted after DrawDebug, so a 1 means that the row was drawn to its end within the frame.
    ++drawn;
  });
  engine::devtools::DevOverlay::HeadlessFrame(640, 480, 1.0f / 60.0f);
  EXPECT_EQ(drawn, 1);
}

// --- the data files --------------------------------------------------------

void Write(const std::filesystem::path& path, const std::string& text) {
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // loader opens it. The folder must exist already; a failed open goes unnoticed here.
  std::ofstream(path) << text;
}

TEST(LocalesLoader, ABadLocaleFileIsLeftOutWithItsPlaceAndTheOthersLoad) {
  engine::testing::TempFolder temp;
  const auto folder = temp.Path() / "locales";
  std::filesystem::create_directory(folder);
  // Two good files surround four bad ones: a repeated key, a number as translation, an unknown
  // language and a file that does not exist. Placing fr.json last shows that loading goes on after
  // a fault, and the faults are expected in the order of this list.
  Write(folder / "locales.json",
        R"({"locales": ["en.json", "dup.json", "num.json", "xx.json", "missing.json", "fr.json"]})");
  Write(folder / "en.json", R"({"language": "English", "languageCode": "EN", "keys": {"a": "A", "b": ""}})");
  Write(folder / "dup.json", R"({"language": "German", "languageCode": "DE", "keys": {"a": "A", "a": "B"}})");
  Write(folder / "num.json", R"({"language": "Spanish", "languageCode": "ES", "keys": {"a": 5}})");
  Write(folder / "xx.json", R"({"language": "Klingon", "languageCode": "XX", "keys": {}})");
  Write(folder / "fr.json",
        R"({"language": "French", "languageCode": "FR", "numbers": {"groupSeparator": " ",
            "decimalSeparator": ","}, "keys": {"a": "À"}})");

  const LocalesLoad load = LocalesLoader::LoadFolder(folder);
  ASSERT_EQ(load.list->locales.size(), 2u);
  EXPECT_EQ(load.list->locales[0]->language, SystemLanguage::English);
  EXPECT_EQ(load.list->locales[0]->keys.at("b"), "");
  EXPECT_EQ(load.list->locales[1]->numbers.decimalSeparator, ",");
  // The path starts with the folder's own name and not with the temporary path, so messages read
  // the same on every machine.
  EXPECT_EQ(load.list->locales[1]->file, "locales/fr.json");
  ASSERT_EQ(load.faults.size(), 4u);
  EXPECT_EQ(load.faults[0].file, "locales/dup.json");
  EXPECT_EQ(load.faults[0].pointer, "/keys/a");
  EXPECT_EQ(load.faults[1].Text(), "locales/num.json#/keys/a: a translation must be a string, found integer");
  EXPECT_EQ(load.faults[2].pointer, "/language");
  EXPECT_EQ(load.faults[3].file, "locales/missing.json");

  engine::LogCapture log;
  // Loads the folder a second time through the logging variant, which returns the list alone and
  // turns the same four faults into errors.
  EXPECT_EQ(LocalesLoader::LoadFolderLogged(folder)->locales.size(), 2u);
  EXPECT_EQ(log.Count(LogLevel::Error), 4u) << "one error per file left out";
}

TEST(LocalesLoader, TheListNamesFilesOfItsFolderOnly) {
  engine::testing::TempFolder temp;
  // en.json is never written, yet only one fault is expected: the entry that leaves the folder
  // makes the loader refuse the list before it opens a file it names. Index 1 is the second entry,
  // counted from zero.
  Write(temp.Path() / "locales.json", R"({"locales": ["en.json", "../secret.json"]})");
  const LocalesLoad load = LocalesLoader::LoadFolder(temp.Path());
  EXPECT_TRUE(load.list->locales.empty());
  ASSERT_EQ(load.faults.size(), 1u);
  EXPECT_EQ(load.faults[0].pointer, "/locales/1");
}

TEST(SystemLanguage, CodesAndNamesMapOntoTheEnumeration) {
  // Both separators and either letter case are accepted, and the encoding after the dot is
  // dropped. The region is ignored too, as pt_BR shows, except for Chinese, where region or script
  // decides between the simplified and the traditional form.
  const struct {
    const char* code;
    SystemLanguage language;
  } cases[] = {
      {"fr", SystemLanguage::French},
      {"pt_BR", SystemLanguage::Portuguese},
      {"DE-at", SystemLanguage::German},
      {"nb", SystemLanguage::Norwegian},
      {"zh_CN", SystemLanguage::ChineseSimplified},
      {"zh-Hant", SystemLanguage::ChineseTraditional},
      {"zh_TW", SystemLanguage::ChineseTraditional},
      {"en_US.UTF-8", SystemLanguage::English},
      {"C", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
      {"xx", SystemLanguage::Unknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(engine::SystemLanguageFromCode(c.code), c.language);
  }
  EXPECT_EQ(engine::SystemLanguageName(SystemLanguage::French), "French");
  EXPECT_EQ(engine::SystemLanguageFromName("Turkish"), SystemLanguage::Turkish);
  // Unlike codes, names must match in letter case, and a name that is not known gives no value at
  // all instead of Unknown.
  EXPECT_EQ(engine::SystemLanguageFromName("french"), std::nullopt);
}

}  // namespace
}  // namespace toolkit
