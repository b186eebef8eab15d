#pragma once
// Colour strings: "W+/B,N/BG,,,N/W" = the standard, enhanced, border,
// background and unselected pairs. A pair is foreground/background with the
// letters N B G BG R RB GR(RG) W, "+" after the foreground for bright, and
// "X" to draw invisibly. Parsed once into PC attribute bytes
// (bits 0-3 foreground with bit 3 bright, bits 4-6 background).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lr {

using Attr = uint8_t;

enum ColourSlot { kStandard = 0, kEnhanced, kBorder, kBackground, kUnselected, kSlotCount };

// An attribute whose foreground equals its background: nothing shows.
constexpr bool attr_invisible(Attr a) { return (a & 0x0F) == ((a >> 4) & 0x07) && !(a & 0x08); }
constexpr int attr_fg(Attr a) { return a & 0x0F; }
constexpr int attr_bg(Attr a) { return (a >> 4) & 0x07; }
constexpr Attr make_attr(int fg, int bg) { return static_cast<Attr>((fg & 0x0F) | ((bg & 0x07) << 4)); }

struct ColourSpec {
  // Defaults for empty places: W/N, N/W, N/N, N/N, N/W.
  std::array<Attr, kSlotCount> slot{0x07, 0x70, 0x00, 0x00, 0x70};
  Attr operator[](ColourSlot s) const { return slot[s]; }
};

// One pair ("W+/B", "X", "n/bg"); nullopt when it is not a colour.
std::optional<Attr> parse_pair(std::string_view pair);
// A whole colour string; places that are empty or not colours keep their default.
ColourSpec parse_colour(std::string_view text);

// The colour string from its first comma on, with the enhanced pair first: what
// a group drawn "in the enhanced pair" uses ("N/W,W+/N" gives "W+/N").
std::string enhanced_colour(std::string_view text);

// The two palettes.
struct Palette {
  const char* normal;     // NCOLOR
  const char* title;      // TCOLOR
  const char* help;       // HCOLOR
  const char* shadow;     // SCOLOR
  const char* menu;       // MCOLOR
  const char* hot_key;    // TRCOLOR
};
extern const Palette kColourPalette;
extern const Palette kMonoPalette;

}  // namespace lr
