#pragma once
// A headless session with the colour palette loaded into the settings store,
// as start-up leaves it.

#include "league/settings.h"
#include "platform/screen/colour.h"
#include "support/session.h"

namespace lr::test {

// As start-up loads it.
inline void load_palette(const Palette& p) {
  NCOLOR(p.normal);
  TCOLOR(p.title);
  HCOLOR(p.help);
  SCOLOR(p.shadow);
  MCOLOR(p.menu);
  TRCOLOR(p.hot_key);
  NCOLOR();
}

struct PaletteSession : Session {
  PaletteSession() { load_palette(kColourPalette); }
  ~PaletteSession() { reset_settings(); }
};

inline Attr attr_of(const char* colour, ColourSlot slot = kStandard) {
  return parse_colour(colour)[slot];
}

}  // namespace lr::test
