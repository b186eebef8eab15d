#pragma once
// The text forms of field values inside a record.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/table/field.h"

namespace lr {

// An N field's text: blanks give 0, and so does anything that is not a
// number (asterisks left by an overflow elsewhere, stray bytes).
double decode_number(std::string_view text);

// decode_number for the usual bytes, blanks and then digits, inline for
// scans; anything else takes the general path.
inline double decode_number_fast(const char* p, size_t n) {
  const char* e = p + n;
  while (p < e && *p == ' ') ++p;
  const char* start = p;
  uint64_t m = 0;
  while (p < e && static_cast<unsigned char>(*p - '0') < 10) m = m * 10 + static_cast<uint64_t>(*p++ - '0');
  if (p == e && p != start && e - start <= 18) return static_cast<double>(m);
  return decode_number(std::string_view(e - n, n));
}

// Writes `v` right-aligned into `width` bytes at `out`, rounded half away
// from zero to `decimals`. False, with `out` untouched, when it does not fit.
bool encode_number(double v, int width, int decimals, char* out);

// T, t, Y, y are true; F, N, ?, blank and anything else false.
bool decode_logical(char c);

// C field text with trailing blanks kept, as the program has always seen it.
inline std::string decode_text(std::string_view text) { return std::string(text); }

}  // namespace lr
