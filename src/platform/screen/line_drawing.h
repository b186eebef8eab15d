#pragma once
// The terminal's own line-drawing set (terminfo's acsc, switched on with
// smacs) as the stand-in for the CP437 box lines, blocks and a few symbols
// where the locale cannot show their glyphs: a terminal in the C locale
// still draws real boxes. Bytes the set does not cover, and every byte on a
// terminal without the set, keep their ASCII stand-ins (cp437_ascii).

#include <cstdint>
#include <optional>
#include <string_view>

namespace lr {

// The line-drawing letter (the VT100 name in acsc: 'l' the top left corner,
// 'q' the horizontal line, 'a' the checkerboard ...) that shows byte b on a
// terminal whose acsc string is `acsc`; nullopt when the byte has none there.
// Double lines come out single; a block falls back to the checkerboard where
// the terminal has no solid block.
std::optional<char> acs_letter(std::uint8_t b, std::string_view acsc);

}  // namespace lr
