#pragma once
// The lead byte of a UTF-8 character, for the readers of UTF-8 (terminal
// input, texts on their way to a UTF-8 terminal).

#include <cstddef>

namespace lr {

// The length (2 to 4) of the UTF-8 character that b begins, with the
// code-point bits b holds put in cp; 0 when b begins none (ASCII, a
// continuation byte, or a byte no UTF-8 uses).
inline std::size_t utf8_lead(unsigned b, char32_t& cp) {
  if (b >= 0xC2 && b <= 0xDF) {
    cp = b & 0x1F;
    return 2;
  }
  if (b >= 0xE0 && b <= 0xEF) {
    cp = b & 0x0F;
    return 3;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    cp = b & 0x07;
    return 4;
  }
  return 0;
}

}  // namespace lr
