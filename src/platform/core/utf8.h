#pragma once
// UTF-8 for the readers and writers of it: the lead byte of a character
// (terminal input) and a code point's bytes (texts on their way out).

#include <cstddef>
#include <string>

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

// Appends the UTF-8 bytes of the code point cp (at most U+10FFFF).
inline void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace lr
