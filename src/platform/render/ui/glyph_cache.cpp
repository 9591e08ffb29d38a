/*
 * Renders single glyphs to distance fields with FreeType and stores sets of them in a binary file.
 * Write and Read are mirror images over the little-endian helpers Put and Reader, so a change to a
 * field's order or width must be made in both. StampOf ties a file to its font and rendering
 * settings, and Read compares that stamp before it parses any glyph.
 */
#include "platform/render/ui/glyph_cache.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string_view>

#include "platform/render/ui/font_face.h"
#include "platform/render/ui/font_set.h"
#include "platform/storage/storage.h"

namespace engine {
namespace {

constexpr std::string_view kMagic = "TRGLYPHS1\n";
/// A cache far larger than any menu's glyphs is not one.
constexpr size_t kMaxCacheBytes = size_t{16} << 20;

/// FNV-1a: the font file's identity in the stamp (not a secret, only a change detector).
uint64_t Fnv1a(std::string_view bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (const char c : bytes) {
    // The cast matters where char is signed: without it a byte of 0x80 or more would be
    // sign-extended and flip the upper bits of the hash as well.
    h ^= static_cast<uint8_t>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

// Low byte first: 0x0102 in 2 bytes is written as 02 01. Bits above the requested width are
// dropped.
void Put(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

/// Reads little-endian numbers off the front of a byte string; any read past the end fails.
struct Reader {
  std::string_view rest;
  bool ok = true;
  // A short read consumes nothing and returns 0, while `ok` stays false from then on. Callers can
  // therefore take several fields in a row and test `ok` once, before they trust any of them.
  uint64_t Take(int bytes) {
    if (rest.size() < static_cast<size_t>(bytes)) {
      ok = false;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(rest[i])) << (8 * i);
    rest.remove_prefix(static_cast<size_t>(bytes));
    return v;
  }
  std::string_view TakeBytes(size_t n) {
    if (rest.size() < n) {
      ok = false;
      return {};
    }
    const std::string_view taken = rest.substr(0, n);
    rest.remove_prefix(n);
    return taken;
  }
};

}  // namespace

bool RenderGlyphField(const FontFace& face, uint32_t glyph, GlyphField& out) {
  out = {};
  FT_Face ft = face.face;
  // Loading replaces the contents of the face's single glyph slot, so everything below must be
  // copied out before the next load on the same face.
  if (ft == nullptr || FT_Load_Glyph(ft, glyph, FT_LOAD_NO_HINTING) != 0) return false;
  // A space loads without error but has no outline points, so it is reported as false, like a
  // failure.
  if (ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE || ft->glyph->outline.n_points == 0) return false;
  // The outline is rasterised with anti-aliasing first and its distance field made
  // from those pixels (FreeType's "bsdf"): several times cheaper than the field made
  // from the outline's curves ("sdf").
  if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
  if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_SDF) != 0) return false;
  const FT_Bitmap& bitmap = ft->glyph->bitmap;
  const int w = static_cast<int>(bitmap.width);
  const int h = static_cast<int>(bitmap.rows);
  if (w == 0 || h == 0) return false;
  out.left = ft->glyph->bitmap_left;
  out.top = ft->glyph->bitmap_top;
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  // FreeType's rows are `pitch` bytes apart, which may exceed the width; copying row by row leaves
  // the field tightly packed, as the atlas and the cache file expect.
  for (int row = 0; row < h; ++row)
    std::memcpy(&out.pixels[static_cast<size_t>(row) * static_cast<size_t>(w)],
                bitmap.buffer + row * bitmap.pitch, static_cast<size_t>(w));
  return true;
}

// The whole font file is read and hashed on each call, up to 64 MiB. The base size and spread are
// part of the text, so changing either constant makes existing cache files mismatch.
std::string GlyphCache::StampOf(const FontFace& face) {
  const auto bytes = Storage::ReadText(face.path, size_t{64} << 20);
  if (!bytes) return {};
  return "freetype " + std::to_string(FREETYPE_MAJOR) + "." + std::to_string(FREETYPE_MINOR) + "." +
         std::to_string(FREETYPE_PATCH) + "; font " + std::to_string(bytes.Value().size()) +
         " bytes, fnv1a " + std::to_string(Fnv1a(bytes.Value())) + "; size " +
         std::to_string(FontSet::kBaseSize) + ", spread " + std::to_string(FontSet::kSdfSpread);
}

std::string GlyphCache::Write(const std::filesystem::path& file) const {
  std::string out(kMagic);
  Put(out, stamp_.size(), 4);
  out += stamp_;
  Put(out, glyphs_.size(), 4);
  // In glyph order, so that the same glyphs always give the same file.
  std::vector<uint32_t> order;
  order.reserve(glyphs_.size());
  for (const auto& [glyph, field] : glyphs_) order.push_back(glyph);
  std::sort(order.begin(), order.end());
  for (const uint32_t glyph : order) {
    const GlyphField& f = glyphs_.at(glyph);
    Put(out, glyph, 4);
    // A negative offset travels as two's complement: -3 becomes 0xFFFD, and the int16_t cast in
    // Read turns it back into -3.
    Put(out, static_cast<uint16_t>(static_cast<int16_t>(f.left)), 2);
    Put(out, static_cast<uint16_t>(static_cast<int16_t>(f.top)), 2);
    Put(out, static_cast<uint64_t>(f.width), 2);
    Put(out, static_cast<uint64_t>(f.height), 2);
    out.append(reinterpret_cast<const char*>(f.pixels.data()), f.pixels.size());
  }
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(out.data(), static_cast<std::streamsize>(out.size()));
  // Closing flushes what is still buffered, so a write that fails only then is also seen by the
  // test below.
  stream.close();
  if (!stream) return "cannot write the glyph cache " + file.generic_string();
  return {};
}

std::optional<GlyphCache> GlyphCache::Read(const std::filesystem::path& file, const std::string& stamp,
                                           std::string& error) {
  const auto bytes = Storage::ReadText(file, kMaxCacheBytes);
  if (!bytes) {
    error = bytes.Error();
    return std::nullopt;
  }
  const auto damaged = [&](const std::string& why) {
    error = "the glyph cache " + file.generic_string() + " is damaged (" + why + ")";
    return std::nullopt;
  };
  Reader in{bytes.Value()};
  if (in.TakeBytes(kMagic.size()) != kMagic) return damaged("not a glyph cache");
  // If the length itself is cut off, Take gives 0 and TakeBytes(0) succeeds, but `ok` is already
  // false, so the check that follows still catches it.
  const std::string_view madeFor = in.TakeBytes(in.Take(4));
  if (!in.ok) return damaged("cut short in its stamp");
  if (madeFor != stamp) {
    error = "the glyph cache " + file.generic_string() + " was made for another font or FreeType (" +
            std::string(madeFor) + ")";
    return std::nullopt;
  }
  GlyphCache cache;
  cache.stamp_ = stamp;
  const uint64_t count = in.Take(4);
  // The count comes from the file, so nothing is reserved from it, and a count that is too high
  // ends at the first short read.
  for (uint64_t i = 0; i < count && in.ok; ++i) {
    const auto glyph = static_cast<uint32_t>(in.Take(4));
    GlyphField f;
    f.left = static_cast<int16_t>(in.Take(2));
    f.top = static_cast<int16_t>(in.Take(2));
    f.width = static_cast<int>(in.Take(2));
    f.height = static_cast<int>(in.Take(2));
    // Both sides are at most 65535, and TakeBytes compares their product with the bytes left
    // before anything is allocated. A 10 x 12 glyph takes 12 bytes of header and 120 of pixels.
    const std::string_view pixels =
        in.TakeBytes(static_cast<size_t>(f.width) * static_cast<size_t>(f.height));
    // Tested before the empty check, because a failed read also yields 0 and would be reported as
    // an empty glyph. Leaving here keeps the partial glyph out of the map.
    if (!in.ok) break;
    if (f.width == 0 || f.height == 0) return damaged("glyph " + std::to_string(glyph) + " is empty");
    f.pixels.assign(pixels.begin(), pixels.end());
    cache.glyphs_[glyph] = std::move(f);
  }
  if (!in.ok) return damaged("cut short after " + std::to_string(cache.glyphs_.size()) + " glyphs");
  if (!in.rest.empty()) return damaged(std::to_string(in.rest.size()) + " bytes after its last glyph");
  return cache;
}

}  // namespace engine
