#pragma once
// The text forms of field values inside a record.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/table/field.h"

namespace lr {

// An N field's text: blanks give 0, and so does anything that is not a
// number (asterisks left by an overflow elsewhere, stray bytes).
double decode_number(std::string_view text);

// What decode_number_fast may read past the start of a field: a buffer
// holding fields for it keeps this many bytes readable from each field.
inline constexpr size_t kNumberReadBytes = 8;

namespace detail {
// Eight digit values (0-9), the most significant in the lowest byte, as a
// number: pairs, then fours, then the eight, by multiplications.
inline uint64_t eight_digits(uint64_t v) {
  v = v * 10 + (v >> 8);
  return (((v & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
          (((v >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
         32;
}

// The rest of decode_number_fast's word: blanks, then an optional minus,
// then digits with at most one point among them. `x` is the word, `t` it
// with the digits as 0-9, `other` 0xFF in each byte that is not a digit.
double decode_signed_or_point(uint64_t x, uint64_t t, uint64_t other, const char* p, size_t n);
}  // namespace detail

// decode_number for scans, with the same result for every text. A field of
// at most 8 bytes in the usual shape (blanks, an optional minus, digits with
// at most one point) is read as one word; anything else takes the general
// path. Reads kNumberReadBytes bytes from `p` even when the field is shorter.
inline double decode_number_fast(const char* p, size_t n) {
  constexpr uint64_t kOnes = 0x0101010101010101, kHigh = kOnes * 0x80;
  if constexpr (std::endian::native == std::endian::little) {
    if (n - 1 < kNumberReadBytes) {
      uint64_t x;
      std::memcpy(&x, p, sizeof x);
      // The field's bytes to the top of the word (its last byte the highest),
      // blanks below as more leading blanks.
      const unsigned drop = static_cast<unsigned>(8 * (8 - n));
      x = (x << drop) | (kOnes * ' ' & ((uint64_t{1} << drop) - 1));
      const uint64_t t = x ^ (kOnes * '0');  // digits are now 0-9, blanks 0x10
      // 0xFF in each byte that is not a digit.
      const uint64_t hi = (((t & ~kHigh) + kOnes * 0x76) | t) & kHigh;
      const uint64_t other = (hi << 1) - (hi >> 7);
      // Blanks and then digits: the usual case.
      if ((other & (other + 1)) == 0 && (t & other) == (kOnes * 0x10 & other))
        return static_cast<double>(detail::eight_digits(t & ~other));
      return detail::decode_signed_or_point(x, t, other, p, n);
    }
  }
  return decode_number(std::string_view(p, n));
}

// Writes `v` right-aligned into `width` bytes at `out`, rounded half away
// from zero to `decimals`. False, with `out` untouched, when it does not fit.
bool encode_number(double v, int width, int decimals, char* out);

// T, t, Y, y are true; F, N, ?, blank and anything else false.
bool decode_logical(char c);

// C field text with trailing blanks kept, as the program has always seen it.
inline std::string decode_text(std::string_view text) { return std::string(text); }

}  // namespace lr
