/*
 * Loads font files into FreeType faces paired with HarfBuzz fonts, answers which face holds a
 * character, and picks the files the game uses. The order of the faces is their priority: the
 * first sets the line metrics, and a look-up takes the first face that has the character.
 * GameFonts loads one shared set at its first call and keeps the outcome, good or bad, for later
 * calls.
 */
#include "platform/render/ui/font_set.h"

#include <hb-ft.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/log/log.h"
#include "platform/render/ui/font_face.h"
#include "platform/render/ui/utf8.h"

#include FT_MODULE_H

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kMainFontFile = "Comfortaa-Bold.ttf";
constexpr const char* kSystemMainFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
constexpr const char* kSystemFallbacks[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
};

// An empty string means no font was chosen. Being local to the function, it is built at first use,
// whatever the order of static initialisers.
std::string& MainFontSetting() {
  static std::string setting;
  return setting;
}

// FreeType gives these distances in 64ths of a pixel: 640 becomes 10.0.
float Pixels(FT_Pos v) {
  return static_cast<float>(v) / 64.0f;
}

// Needs the face's pixel size set beforehand. Digits 17 and 20 pixels wide give 20; a digit that
// fails to load is passed over.
void MeasureTabularAdvance(FontFace& f) {
  for (char32_t digit = U'0'; digit <= U'9'; ++digit) {
    if (FT_Load_Char(f.face, digit, FT_LOAD_DEFAULT) != 0) continue;
    f.tabularAdvance = std::max(f.tabularAdvance, Pixels(f.face->glyph->advance.x));
  }
}

}  // namespace

// The shaper holds its own reference to the face, so the face is freed once both have been
// released.
FontFace::~FontFace() {
  if (shaper != nullptr) hb_font_destroy(shaper);
  if (face != nullptr) FT_Done_Face(face);
}

struct FontSet::Library {
  FT_Library ft = nullptr;
  ~Library() {
    if (ft != nullptr) FT_Done_FreeType(ft);
  }
};

FontSet::FontSet() = default;

FontSet::~FontSet() {
  faces_.clear();  // before the library they belong to
}

// All or nothing: one bad file empties the set and returns false.
bool FontSet::Load(const std::vector<std::string>& paths, std::string& error) {
  // Replacing library_ destroys the previous library, so the faces made from it must go first.
  faces_.clear();
  library_ = std::make_unique<Library>();
  if (FT_Init_FreeType(&library_->ft) != 0) {
    error = "FreeType could not start";
    return false;
  }
  FT_Int spread = FontSet::kSdfSpread;
  // The results are not checked, so a FreeType built without one of these modules still loads the
  // fonts.
  FT_Property_Set(library_->ft, "sdf", "spread", &spread);
  FT_Property_Set(library_->ft, "bsdf", "spread", &spread);  // the one GlyphAtlas uses
  for (const std::string& path : paths) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
      error = "Font file not found: " + path;
      faces_.clear();
      return false;
    }
    auto f = std::make_unique<FontFace>();
    f->path = path;
    if (const FT_Error e = FT_New_Face(library_->ft, path.c_str(), 0, &f->face); e != 0) {
      f->face = nullptr;
      error = "Font file " + path + " is damaged or not a font (FreeType error " + std::to_string(e) + ")";
      faces_.clear();
      return false;
    }
    // A width of 0 means the same as the height.
    if (FT_Set_Pixel_Sizes(f->face, 0, kBaseSize) != 0) {
      error = "Font file " + path + " has no scalable outlines";
      faces_.clear();
      return false;
    }
    // Made after the size is set, because HarfBuzz reads its scale from the face at this moment.
    f->shaper = hb_ft_font_create_referenced(f->face);
    MeasureTabularAdvance(*f);
    faces_.push_back(std::move(f));
  }
  if (faces_.empty()) {
    error = "No font file given";
    return false;
  }
  // Only the first face counts here, so fallback fonts do not change the line height. The
  // descender is normally negative, being below the baseline.
  const FT_Size_Metrics& m = faces_.front()->face->size->metrics;
  ascender_ = Pixels(m.ascender);
  descender_ = Pixels(m.descender);
  lineHeight_ = Pixels(m.height);
  return true;
}

// Glyph index 0 is FreeType's answer for a missing character. With two faces, a character only the
// second has gives 1; one that neither has gives -1.
int FontSet::FaceFor(char32_t codepoint) const {
  for (size_t i = 0; i < faces_.size(); ++i)
    if (FT_Get_Char_Index(faces_[i]->face, codepoint) != 0) return static_cast<int>(i);
  return -1;
}

bool FontSet::HasGlyph(int face, char32_t codepoint) const {
  return face >= 0 && face < FaceCount() &&
         FT_Get_Char_Index(faces_[static_cast<size_t>(face)]->face, codepoint) != 0;
}

// 0 stands both for a face out of range and for a character the face lacks.
uint32_t FontSet::GlyphIndex(int face, char32_t codepoint) const {
  if (face < 0 || face >= FaceCount()) return 0;
  return FT_Get_Char_Index(faces_[static_cast<size_t>(face)]->face, codepoint);
}

bool FontSet::Covers(std::string_view text, std::string* missing) const {
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    // Next moves pos past the character, so start to pos spans its bytes: a two-byte character at
    // 3 leaves pos at 5, and two bytes are copied into missing.
    const char32_t cp = utf8::Next(text, pos);
    if (utf8::IsBlank(cp) || FaceFor(cp) >= 0) continue;
    if (missing != nullptr) *missing = std::string(text.substr(start, pos - start));
    return false;
  }
  return true;
}

namespace UiFonts {

// Counts only before the first GameFonts call, which reads the path once.
void SetMainFontPath(std::string path) {
  MainFontSetting() = std::move(path);
}

// The setting comes first, then the environment variable, then the default. A variable set to an
// empty string counts as unset.
std::string MainFontPath() {
  if (!MainFontSetting().empty()) return MainFontSetting();
  if (const char* env = std::getenv(kFontVariable); env != nullptr && *env != '\0') return env;
  return DefaultMainFontPath();
}

std::string DefaultMainFontPath() {
  // A font shipped beside the data (with its licence) wins over the system's copy.
  const fs::path shipped = fs::path(TILERUSH_SOURCE_DATA_DIR) / "fonts" / kMainFontFile;
  std::error_code ec;
  if (fs::is_regular_file(shipped, ec)) return shipped.string();
  // Returned without checking that it exists; a missing file shows up as an error from Load.
  return kSystemMainFont;
}

std::vector<std::string> FallbackFontPaths() {
  std::vector<std::string> found;
  for (const char* path : kSystemFallbacks) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) found.emplace_back(path);
  }
  return found;
}

FontSet* GameFonts(std::string& error) {
  static std::unique_ptr<FontSet> fonts;
  static std::string loadError;
  static bool tried = false;
  if (!tried) {
    // Set before loading, so a failure is not retried or logged again on later calls.
    tried = true;
    std::vector<std::string> paths{MainFontPath()};
    for (std::string& p : FallbackFontPaths()) paths.push_back(std::move(p));
    auto set = std::make_unique<FontSet>();
    if (set->Load(paths, loadError)) {
      fonts = std::move(set);
    } else if (const std::string fallback = DefaultMainFontPath(); paths.front() != fallback) {
      // A damaged font chosen by a setting costs that font, not the game.
      Log::Error(loadError + "; the default font " + fallback + " is used instead");
      // Only the main font is swapped; the fallbacks stay. The same set can be loaded again
      // because Load starts by clearing it.
      paths.front() = fallback;
      if (set->Load(paths, loadError))
        fonts = std::move(set);
      else
        Log::Error(loadError);
    } else {
      Log::Error(loadError);
    }
  }
  // error is written only when there is no set. After a successful second load, loadError still
  // holds the first failure but is not handed out.
  if (!fonts) error = loadError;
  return fonts.get();
}

bool GameFontsCover(std::string_view utf8Text, std::string* missing) {
  std::string error;
  const FontSet* fonts = GameFonts(error);
  // Without fonts, missing receives the load error instead of a character.
  if (fonts == nullptr) {
    if (missing != nullptr) *missing = error;
    return false;
  }
  return fonts->Covers(utf8Text, missing);
}

}  // namespace UiFonts
}  // namespace engine
