#pragma once
// The inside of a Font, for the document writer alone.

#include <cairo.h>

#include <array>

#include "platform/pdf/font.h"

namespace lr::pdf {

struct Font::Face {
  cairo_font_face_t* cairo = nullptr;  // owns the FreeType face
  std::array<unsigned long, 256> glyph{};  // the glyph of each CP437 byte
  double advance = 0, line_height = 0, ascent = 0;  // ems
};

}  // namespace lr::pdf
