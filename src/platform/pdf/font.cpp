/*
 * Finds the font file and loads it through FreeType for use by cairo. find_font asks fontconfig
 * first and then tries the listed paths. The Font constructor takes the measures in ems, looks up
 * a glyph index for each of the 256 bytes and wraps the FreeType face in a cairo font face. From
 * then on cairo's reference count decides when FreeType is released, so a cairo context that still
 * uses the font keeps it alive.
 */
#include "platform/pdf/font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <string>
#include <system_error>

#include "platform/core/cp437.h"
#include "platform/pdf/error.h"
#include "platform/pdf/font_face.h"

namespace lr::pdf {

namespace {

// fontconfig's match for the family, in a configuration of its own that is
// freed afterwards (the library's default one is never freed).
std::optional<std::filesystem::path> fontconfig_match() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return std::nullopt;
  std::optional<std::filesystem::path> found;
  if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFontFamily))) {
    // fontconfig requires both substitutions on the pattern before FcFontMatch.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
      // fontconfig always offers some font: only the family itself will do.
      bool family = false;
      FcChar8* value = nullptr;
      // A font can carry several family names, so each is compared until the index runs out.
      for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        if (std::strcmp(reinterpret_cast<const char*>(value), kFontFamily) == 0) family = true;
      // value points into match, so the path is copied out before match is destroyed.
      if (family && FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch)
        found = std::filesystem::path(reinterpret_cast<const char*>(value));
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return found;
}

bool is_file(const std::filesystem::path& p) {
  // With an error code, a path that cannot be examined counts as no file instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

// Cairo tells user data keys apart by address; the content does not matter.
const cairo_user_data_key_t kFreeTypeKey{};

// Frees the FreeType face (and its library) once cairo lets go of the font.
void release_freetype(void* data) {
  const FT_Face face = static_cast<FT_Face>(data);
  // The library is reached through the glyph slot, which goes away with the face, so it must be
  // read before FT_Done_Face.
  FT_Library library = face->glyph->library;
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

}  // namespace

std::filesystem::path find_font(const FontSearch& search) {
  // A match whose file is not there falls through to the listed paths.
  if (search.fontconfig)
    if (const std::optional<std::filesystem::path> p = fontconfig_match(); p && is_file(*p)) return *p;
  for (const std::filesystem::path& p : search.paths)
    if (is_file(p)) return p;
  throw PdfError(std::string("The font ") + kFontFamily + " for PDF reports was not found.",
                 std::string("Install the package ") + kFontPackage + ".");
}

Font::Font(const std::filesystem::path& file) : face_(std::make_unique<Face>()) {
  const PdfError unreadable("The font file " + file.string() + " could not be read.");
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw unreadable;
  FT_Face ft = nullptr;
  // A font of fixed bitmaps has no em to scale from, so it is refused like an unreadable file.
  if (FT_New_Face(library, file.c_str(), 0, &ft) != 0 || !FT_IS_SCALABLE(ft)) {
    if (ft) FT_Done_Face(ft);
    FT_Done_FreeType(library);
    throw unreadable;
  }
  // FreeType gives these measures in design units. With 2000 units to the em, an ascender of 1500
  // and a descender of -500 (negative, below the baseline) give a line height of 1.0.
  const double em = ft->units_per_EM;
  face_->advance = ft->max_advance_width / em;
  face_->ascent = ft->ascender / em;
  face_->line_height = (ft->ascender - ft->descender) / em;
  // FreeType answers 0, the missing-glyph index, for a character the font lacks.
  for (int b = 0; b < 256; ++b)
    face_->glyph[static_cast<std::size_t>(b)] = FT_Get_Char_Index(ft, cp437_glyph(static_cast<uint8_t>(b)));
  face_->cairo = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
  // Once this succeeds, cairo frees the FreeType face with the last reference. On failure nothing
  // is attached, so both are freed by hand, cairo's font first because it uses the face.
  if (cairo_font_face_set_user_data(face_->cairo, &kFreeTypeKey, ft, release_freetype) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face_->cairo);
    FT_Done_Face(ft);
    FT_Done_FreeType(library);
    throw unreadable;
  }
}

// Gives up this object's reference; release_freetype runs when the last one goes.
Font::~Font() { cairo_font_face_destroy(face_->cairo); }

double Font::advance() const { return face_->advance; }
double Font::line_height() const { return face_->line_height; }
double Font::ascent() const { return face_->ascent; }

}  // namespace lr::pdf
