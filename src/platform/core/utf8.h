#pragma once
// UTF-8 for the readers and writers of it: the lead byte of a character
// (terminal input) and a code point's bytes (texts on their way out).

#include <cstddef>
#include <string>
#include <string_view>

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

// The length of the valid UTF-8 character of two to four bytes at the front
// of s, with its code point in cp; 0 when there is none (ASCII, a broken or
// overlong sequence, a surrogate, a code point past U+10FFFF).
inline std::size_t utf8_sequence(std::string_view s, char32_t& cp) {
  if (s.empty()) return 0;
  const std::size_t len = utf8_lead(static_cast<unsigned char>(s[0]), cp);
  if (len == 0 || s.size() < len) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80 || b > 0xBF) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return len;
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
