#include "platform/screen/line_drawing.h"

namespace lr {
namespace {

// The letters in the order they are tried for each byte ("0a": the solid
// block, else the checkerboard); "" for bytes the set has nothing for.
std::string_view letters_for(std::uint8_t b) {
  switch (b) {
    case 0xDA: case 0xC9: case 0xD5: case 0xD6: return "l";  // top left corners
    case 0xBF: case 0xBB: case 0xB7: case 0xB8: return "k";  // top right
    case 0xC0: case 0xC8: case 0xD3: case 0xD4: return "m";  // bottom left
    case 0xD9: case 0xBC: case 0xBD: case 0xBE: return "j";  // bottom right
    case 0xC4: case 0xCD: return "q";                          // horizontal lines
    case 0xB3: case 0xBA: return "x";                          // vertical lines
    case 0xC3: case 0xCC: case 0xC6: case 0xC7: return "t";  // tees pointing right
    case 0xB4: case 0xB9: case 0xB5: case 0xB6: return "u";  // pointing left
    case 0xC2: case 0xCB: case 0xD1: case 0xD2: return "w";  // pointing down
    case 0xC1: case 0xCA: case 0xCF: case 0xD0: return "v";  // pointing up
    case 0xC5: case 0xCE: case 0xD7: case 0xD8: return "n";  // crossings
    case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF: return "0a";  // blocks, the shadow
    case 0xB0: case 0xB1: case 0xB2: return "a";              // shades
    case 0x07: case 0xF9: case 0xFA: return "~";              // bullets (the radio button's)
    case 0x04: return "`";                                     // diamond
    case 0xF8: return "f";                                     // degree
    case 0xF1: return "g";                                     // plus or minus
    case 0xF3: return "y";                                     // less or equal
    case 0xF2: return "z";                                     // greater or equal
    case 0xE3: return "{";                                     // pi
    case 0x9C: return "}";                                     // pound sign
    case 0x1B: return ",";                                     // arrows: left
    case 0x1A: return "+";                                     // right
    case 0x19: return ".";                                     // down
    case 0x18: return "-";                                     // up
    default: return {};
  }
}

// acsc is pairs: the VT100 letter, then what the terminal sends for it.
bool offers(std::string_view acsc, char letter) {
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2)
    if (acsc[i] == letter) return true;
  return false;
}

}  // namespace

std::optional<char> acs_letter(std::uint8_t b, std::string_view acsc) {
  for (const char letter : letters_for(b))
    if (offers(acsc, letter)) return letter;
  return std::nullopt;
}

}  // namespace lr
