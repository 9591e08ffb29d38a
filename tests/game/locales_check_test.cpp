/*
 * Writes small locale folders into a temporary directory, runs the locale check on them and
 * compares the report with the expected wording. A test first writes its JSON files through the
 * fixture and then calls Check, which fills a new Report from what is on disk at that moment.
 * Entries are matched by text and by whether they are faults or warnings, so rewording a message
 * means updating the expectations here.
 */
#include "content/locales_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/report.h"
#include "platform/storage_test_folder.h"

namespace tilerush::content {
namespace {

namespace fs = std::filesystem;

// Used mainly as the failure message, so that a missed expectation shows the whole report.
std::string Printed(const Report& report) {
  std::ostringstream text;
  report.Print(text);
  return text.str();
}

// Both the severity and the complete text must match; a fault with the right wording does not
// satisfy a search for a warning.
bool Has(const Report& report, bool warning, const std::string& text) {
  for (const ReportEntry& e : report.Entries()) {
    if (e.warning == warning && e.Text() == text) return true;
  }
  return false;
}

class LocalesCheckTest : public ::testing::Test {
 protected:
  // The temp member is already constructed when this body runs. The folder has to exist before
  // Write, since an ofstream does not create directories and would fail silently.
  LocalesCheckTest() { fs::create_directory(Folder()); }
  fs::path Folder() const { return temp.Path() / "locales"; }
  void Write(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the text is on disk before Check
    // reads it.
    std::ofstream(Folder() / name) << text;
  }
  Report Check() const {
    Report report;
    CheckLocales(temp.Path(), report);
    return report;
  }

  engine::testing::TempFolder temp;
};

TEST_F(LocalesCheckTest, TranslationsAreCheckedAgainstTheDefaultLocale) {
  // The order matters: fr.json precedes fr_ca.json, which makes the latter the duplicate for
  // French.
  Write("locales.json", R"({"locales": ["en.json", "fr.json", "fr_ca.json", "bad.json"]})");
  Write("en.json", R"({"language": "English", "languageCode": "EN", "keys": {
      "play": "PLAY", "score": "{0} pts", "pair": "{0} of {1}", "braces": "a {b} c"}})");
  // Swapped placeholders and a number format in "pair" are accepted. The entry "score" loses {0},
  // "play" is absent and "extra" is unknown to the default locale.
  Write("fr.json", R"({"language": "French", "languageCode": "FR", "keys": {
      "score": "pts", "pair": "{1} sur {0:N0}", "braces": "a b c", "extra": "x"}})");
  Write("fr_ca.json", R"({"language": "French", "languageCode": "FR", "keys": {
      "play": "JOUER", "score": "{0:Q} pts", "pair": "{0} de {1", "braces": "", "extra": ""}})");
  Write("bad.json", R"({"language": "German", "languageCode": "DE", "keys": {"play": "A", "play": "B"}})");
  Write("stray.json", "{}");

  const Report report = Check();
  const std::string all = Printed(report);
  // faults: a load fault with its place, a dropped placeholder, formats that cannot format
  EXPECT_TRUE(Has(report, false, "locales/bad.json#/keys/play: member \"play\" is given twice")) << all;
  EXPECT_TRUE(
      Has(report, false, "locales/fr.json#/keys/score: placeholders none where the default locale has {0}"))
      << all;
  EXPECT_TRUE(report.HasFault("locales/fr_ca.json#/keys/score: not a composite format")) << all;
  EXPECT_TRUE(report.HasFault("locales/fr_ca.json#/keys/pair: not a composite format")) << all;
  // The four are the duplicate member in bad.json, the lost placeholder in fr.json and the two
  // broken formats in fr_ca.json. The remaining findings must therefore be warnings.
  EXPECT_EQ(report.FaultCount(), 4u) << all << "reordered placeholders and number formats are fine";
  // warnings
  EXPECT_TRUE(Has(report, true, "locales/fr.json#/keys: no translation of \"play\" (shows as #play#)"))
      << all;
  EXPECT_TRUE(
      Has(report, true,
          "locales/fr.json#/keys/extra: \"extra\" is not a key of the default locale locales/en.json; "
          "nothing shows it"))
      << all;
  EXPECT_TRUE(
      Has(report, true,
          "locales/fr_ca.json#/language: a second locale for French; locales/fr.json comes first and is "
          "the one used"))
      << all;
  EXPECT_TRUE(Has(report, true, "locales/stray.json: not listed in locales.json; it is never loaded")) << all;
  EXPECT_NE(all.find("locales/en.json#/keys/braces: not a composite format"), std::string::npos) << all;
}

TEST_F(LocalesCheckTest, NoLocaleIsAFault) {
  Write("locales.json", R"({"locales": ["xx.json"]})");
  // The JSON is well formed but the language is unknown, so the only listed locale drops out. That
  // gives one fault for the file and another for the list as a whole.
  Write("xx.json", R"({"language": "Klingon", "languageCode": "XX", "keys": {}})");
  const Report report = Check();
  EXPECT_TRUE(
      Has(report, false,
          "locales/xx.json#/language: unknown language \"Klingon\" (languages are named in English, as "
          "French)"))
      << Printed(report);
  EXPECT_TRUE(Has(report, false, "locales/locales.json: no locale loads: every text would read #####"))
      << Printed(report);
}

}  // namespace
}  // namespace tilerush::content
