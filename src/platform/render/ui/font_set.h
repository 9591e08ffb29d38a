#pragma once
// FontSet: the fonts the user interface draws with, a main font and its fallbacks.
//
//   Load(paths, error)     opens every file (the first is the main font); a file that
//                          is missing or not a font fails the load and `error` names it
//   FaceFor(codepoint)     the first face that has a glyph for it (-1: none)
//   Covers(utf8, missing)  whether every visible character of a text has a glyph
//
// The game's own set is found at run time (UiFonts): the main font is the path set by
// the host's setting, else the TILERUSH_FONT environment variable, else the rounded
// bold family shipped with the game's data or installed by scripts/setup.sh; the
// fallbacks (wide Latin, Greek and Cyrillic; CJK) are the system fonts of the same
// packages that exist. Glyphs are taken from the first face that has them, so a
// locale whose script the main font lacks still draws.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FontFace;

class FontSet {
 public:
  /// The pixel size every face is set to: glyph metrics and the atlas work at it.
  static constexpr int kBaseSize = 48;
  /// The distance field reaches this far from each outline, in base-size pixels: room
  /// for a thick outline and for emboldening.
  static constexpr int kSdfSpread = 8;

  FontSet();
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  /// Replaces the faces by those at `paths`; on failure the set is left empty.
  bool Load(const std::vector<std::string>& paths, std::string& error);
  int FaceCount() const { return static_cast<int>(faces_.size()); }
  int FaceFor(char32_t codepoint) const;
  bool HasGlyph(int face, char32_t codepoint) const;
  /// The index of `codepoint`'s glyph in `face` (0: none).
  uint32_t GlyphIndex(int face, char32_t codepoint) const;
  /// Whether each character of `utf8` other than spaces and controls has a glyph in
  /// one of the faces; the first character missing is written to `missing` (UTF-8).
  bool Covers(std::string_view utf8, std::string* missing = nullptr) const;

  /// Internal: the face at `index` (FreeType and HarfBuzz handles).
  FontFace& Face(int index) const { return *faces_[static_cast<size_t>(index)]; }
  /// Line metrics of the main face at kBaseSize, in pixels (ascender > 0, descender < 0).
  float Ascender() const { return ascender_; }
  float Descender() const { return descender_; }
  float LineHeight() const { return lineHeight_; }

 private:
  struct Library;
  std::unique_ptr<Library> library_;
  std::vector<std::unique_ptr<FontFace>> faces_;
  float ascender_ = 0, descender_ = 0, lineHeight_ = 0;
};

namespace UiFonts {
/// The environment variable that names the main font file.
inline constexpr const char* kFontVariable = "TILERUSH_FONT";
/// The setting: a main font file chosen by the host (empty: search as above). Takes
/// effect for the next set loaded.
void SetMainFontPath(std::string path);
/// The main font file the game uses.
std::string MainFontPath();
/// The main font file when no setting names one (the shipped or installed family). A
/// named file that cannot be loaded falls back on it, with an error in the log.
std::string DefaultMainFontPath();
/// The fallback font files found on this machine, in lookup order.
std::vector<std::string> FallbackFontPaths();
/// The game's font set, loaded once on first use; nullptr (and `error` naming the
/// file) when the main font cannot be loaded.
FontSet* GameFonts(std::string& error);
/// Whether the game's font set draws every character of `utf8`; false when the fonts
/// cannot be loaded (`missing` then holds the load error).
bool GameFontsCover(std::string_view utf8, std::string* missing = nullptr);
}  // namespace UiFonts

}  // namespace engine
