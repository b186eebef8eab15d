#pragma once
// A headless session with the colour palette in place, as start-up leaves
// it.

#include "kit/colours.h"
#include "platform/screen/colour.h"
#include "support/session.h"

namespace lr::test {

struct PaletteSession : Session {
  PaletteSession() { use_palette(kColourPalette); }
  ~PaletteSession() { reset_colours(); }
};

inline Attr attr_of(const char* colour, ColourSlot slot = kStandard) {
  return parse_colour(colour)[slot];
}

}  // namespace lr::test
