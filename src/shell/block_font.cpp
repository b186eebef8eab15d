/*
 * Turns text into seven strings of CP437 block characters by looking up each letter's pattern and
 * appending it, row by row, to the output. Patterns are written with readable marks that byte_of
 * translates only when the text is built. Upper and lower case are separate glyphs, and a letter
 * without a pattern is dropped.
 */
#include "platform/screen/screen.h"
#include "shell/block_font.h"

#include <algorithm>

namespace lr {
namespace {

// '#' full block, '^' upper half, '_' lower half, '.' blank.
struct Glyph {
  char ch;
  // All seven strings of a glyph need the same length: block_text does not pad, so one short row
  // would shift every later letter on that row.
  std::array<const char*, kBlockRows> rows;
};

constexpr Glyph kFont[] = {
    {'Q', {"_#####_", "##...##", "##...##", "##...##", "##._.##", "##.^#_^", "^####^#"}},
    {'L', {"##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "#######"}},
    {'u', {"......", "......", "##..##", "##..##", "##..##", "##..##", "^#####"}},
    {'i', {"##", "..", "##", "##", "##", "##", "##"}},
    {'l', {"##", "##", "##", "##", "##", "##", "##"}},
    {'m', {"........", "........", "#######_", "##.##.##", "##.##.##", "##.##.##", "##.##.##"}},
    {'o', {"......", "......", "_####_", "##..##", "##..##", "##..##", "^####^"}},
    {'r', {"......", "......", "#####_", "##..^^", "##....", "##....", "##...."}},
    {'s', {"......", "......", "_#####", "##....", "^####_", "....##", "#####^"}},
    {'a', {"......", "......", "_####_", "^^..##", "_#####", "##..##", "^#####"}},
    {'n', {"......", "......", "#####_", "##..##", "##..##", "##..##", "##..##"}},
    {'e', {"......", "......", "_####_", "##..##", "######", "##....", "^#####"}},
    {'\'', {"##", "^^", "..", "..", "..", "..", ".."}},
    {' ', {"...", "...", "...", "...", "...", "...", "..."}},
};

char byte_of(char pixel) {
  switch (pixel) {
    case '#': return static_cast<char>(0xDB);
    case '^': return static_cast<char>(0xDF);
    case '_': return static_cast<char>(0xDC);
    default: return ' ';
  }
}

// Returns null for a character the font lacks; otherwise the pointer is into the constant table
// and stays valid.
const Glyph* find(char c) {
  auto it = std::find_if(std::begin(kFont), std::end(kFont), [c](const Glyph& g) { return g.ch == c; });
  return it == std::end(kFont) ? nullptr : &*it;
}

}  // namespace

std::array<std::string, kBlockRows> block_text(std::string_view text) {
  std::array<std::string, kBlockRows> out;
  bool first = true;
  for (char c : text) {
    const Glyph* g = find(c);
    // Skipped before any gap is added, so a missing letter leaves no double space.
    if (!g) continue;
    for (int r = 0; r < kBlockRows; ++r) {
      // The gap goes before each letter except the first, so no row ends in one: "Li" is 7 + 1 + 2
      // = 10 columns wide.
      if (!first) out[r] += ' ';
      for (const char* p = g->rows[r]; *p; ++p) out[r] += byte_of(*p);
    }
    first = false;
  }
  return out;
}

}  // namespace lr
