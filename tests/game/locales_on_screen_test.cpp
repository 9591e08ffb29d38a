// Every shipped language on the game's screens: each label shows a translation
// (no "#key#" marker) that the game's fonts can draw, glyph for glyph.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/game_data.h"
#include "content/layout_loader.h"
#include "platform/render/ui/font_set.h"
#include "platform/scene/scene.h"
#include "platform/ui/text.h"
#include "toolkit/localization/locales_loader.h"
#include "toolkit/localization/localization_manager.h"

namespace tilerush {
namespace {

// The folder is loaded on the first call and shared by both tests. The static keeps the list
// alive, so the returned reference stays valid.
const std::shared_ptr<const toolkit::LocalesList>& ShippedLocales() {
  static const auto locales = toolkit::LocalesLoader::LoadFolderLogged(content::DefaultDataDir() / "locales");
  return locales;
}

TEST(LocalesOnScreen, EveryTranslationCanBeDrawn) {
  // Without a minimum count, an empty list would let the loops below pass without checking
  // anything.
  ASSERT_GE(ShippedLocales()->locales.size(), 4u);
  for (const auto& locale : ShippedLocales()->locales) {
    // Goes through the translations themselves, so texts that no screen happens to show are
    // covered too.
    for (const auto& [key, text] : locale->keys) {
      std::string missing;
      EXPECT_TRUE(engine::UiFonts::GameFontsCover(text, &missing))
          << locale->file << " " << key << ": no glyph for \"" << missing << "\"";
    }
  }
}

TEST(LocalesOnScreen, TheScreensShowEveryLanguageWithoutMarkers) {
  engine::Scene scene;
  engine::GameObject& lang = scene.CreateGameObject("Localization");
  // The object stays inactive until the list and the language setting are in place, so the manager
  // is configured before it is activated.
  lang.SetActive(false);
  auto& manager = lang.AddComponent<toolkit::LocalizationManager>();
  manager.localesList = ShippedLocales();
  manager.autoSetLang = false;
  lang.SetActive(true);

  content::Report report;
  std::vector<engine::GameObject*> roots;
  for (const char* file : {content::kUIRootLayout}) {  // it includes every screen and the debug panel
    // BuildLayout gives null when it cannot build the layout. Such a root is left out, and the
    // assertion below then stops the test with the first report entry.
    if (engine::GameObject* root =
            content::BuildLayout(scene, content::DefaultDataDir(), file, nullptr, report)) {
      roots.push_back(root);
    }
  }
  ASSERT_FALSE(roots.empty()) << (report.Entries().empty() ? "" : report.Entries().front().Text());
  for (engine::GameObject* root : roots) root->SetActive(true);

  for (const auto& locale : ShippedLocales()->locales) {
    SCOPED_TRACE(locale->file);
    // The same screens are switched from one language to the next, so this also exercises changing
    // the language of labels that already exist.
    manager.TestLocale(locale);
    scene.RunFrame(1.0 / 60.0);  // texts made this frame localise at their first frame
    // Collected afresh for each language, after the frame has run, so labels created meanwhile are
    // included.
    std::vector<engine::TextLabel*> labels;
    for (engine::GameObject* root : roots) root->GetComponentsInChildren(labels, true);
    ASSERT_FALSE(labels.empty());
    for (const engine::TextLabel* label : labels) {
      const std::string& text = label->text;
      // The length test comes first because front and back are undefined on an empty string. It
      // also keeps a lone "#" from counting as a marker.
      EXPECT_FALSE(text.size() >= 2 && text.front() == '#' && text.back() == '#')
          << label->GetGameObject().Name() << " shows " << text;
      std::string missing;
      // Checks the text as the label finally holds it, which can differ from the raw translation
      // tested above.
      EXPECT_TRUE(engine::UiFonts::GameFontsCover(text, &missing))
          << label->GetGameObject().Name() << ": no glyph for \"" << missing << "\" in " << text;
    }
  }
}

}  // namespace
}  // namespace tilerush
