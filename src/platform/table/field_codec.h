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
double decode_number(std::string_view text) noexcept;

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
inline uint32_t four_digits(uint32_t v) {
  v = v * 10 + (v >> 8);
  // The pairs a (lowest byte) and b (third) as a + b << 16, times
  // 100 << 16 | 1: 100a + b in the top half.
  return ((v & 0x00FF00FF) * 0x00640001u) >> 16;
}

// 0xFF in each byte of `x` that is not a digit, 0 in the others. A byte
// from 0x8A up after the xor carries into the next one, which can only mark
// a digit as not one; such a text is not in the usual shape anyway.
template <class W>
inline W not_digits(W x) {
  constexpr W kOnes = static_cast<W>(0x0101010101010101);
  const W t = x ^ (kOnes * '0');  // digits are now 0-9
  const W hi = ((t + kOnes * 0x76) | t) & (kOnes * 0x80);
  return (hi << 1) - (hi >> 7);
}

// Blanks and then digits, at least one of them or all blanks.
template <class W>
inline bool blanks_then_digits(W x, W other) {
  constexpr W kOnes = static_cast<W>(0x0101010101010101);
  return (((other + 1) | (x ^ (kOnes * ' '))) & other) == 0;
}

// The word of an N field of up to 8 bytes (at its top, blanks below) that
// is not blanks and digits: an optional minus after the blanks, then digits
// with at most one point among them; anything else by the general reading.
double decode_signed_or_point(uint64_t x, const char* p, size_t n) noexcept;
}  // namespace detail

// An N field's place in its record, worked out once for reading it in
// many records.
struct NumberSlot {
  enum Way : uint8_t { General, Word4, Word8 };
  uint64_t fill = 0;    // blanks for the bytes of the word below the field
  uint16_t offset = 0;  // inside the record
  uint8_t width = 0;    // 0: not an N field
  uint8_t shift = 0;    // bits the field moves up to end at the word's top
  Way way = General;    // a field of up to 4 or 8 bytes is read as a word
};

constexpr NumberSlot number_slot(uint32_t offset, uint32_t width) {
  NumberSlot s;
  s.offset = static_cast<uint16_t>(offset);
  s.width = static_cast<uint8_t>(width);
  if (std::endian::native == std::endian::little && width >= 1 && width <= kNumberReadBytes) {
    const uint32_t bytes = width <= 4 ? 4 : 8;
    s.way = width <= 4 ? NumberSlot::Word4 : NumberSlot::Word8;
    s.shift = static_cast<uint8_t>(8 * (bytes - width));
    s.fill = 0x2020202020202020 & ((uint64_t{1} << s.shift) - 1);
  }
  return s;
}

// decode_number of the field in `slot` of `record`, with the same result for
// every text. A field of at most 8 bytes in the usual shape (blanks, an
// optional minus, digits with at most one point) is read as one word;
// anything else takes the general path. Reads kNumberReadBytes bytes from
// the field's start even when it is shorter.
// Always inlined: a call per field would cost a pass more than the reading.
[[gnu::always_inline]] inline double read_number(const char* record, NumberSlot slot) noexcept {
  const char* p = record + slot.offset;
  if (slot.way == NumberSlot::Word4) [[likely]] {
    uint32_t x;
    std::memcpy(&x, p, sizeof x);
    // The field's bytes at the top of the word (its last byte the highest),
    // blanks below as more leading blanks.
    x = (x << slot.shift) | static_cast<uint32_t>(slot.fill);
    const uint32_t other = detail::not_digits(x);
    if (detail::blanks_then_digits(x, other)) [[likely]]
      return static_cast<double>(detail::four_digits((x ^ 0x30303030u) & 0x0F0F0F0Fu));  // blanks 0
    return detail::decode_signed_or_point(uint64_t{x} << 32 | 0x20202020, p, slot.width);
  }
  if (slot.way == NumberSlot::Word8) {
    uint64_t x;
    std::memcpy(&x, p, sizeof x);
    x = (x << slot.shift) | slot.fill;
    const uint64_t other = detail::not_digits(x);
    if (detail::blanks_then_digits(x, other))
      return static_cast<double>(detail::eight_digits((x ^ 0x3030303030303030) & 0x0F0F0F0F0F0F0F0F));
    return detail::decode_signed_or_point(x, p, slot.width);
  }
  return decode_number(std::string_view(p, slot.width));
}

// read_number of the n bytes at p.
inline double decode_number_fast(const char* p, size_t n) noexcept {
  if (n == 0 || n > kNumberReadBytes) return decode_number(std::string_view(p, n));
  return read_number(p, number_slot(0, static_cast<uint32_t>(n)));
}

// Writes `v` right-aligned into `width` bytes at `out`, rounded half away
// from zero to `decimals`. False, with `out` untouched, when it does not fit.
bool encode_number(double v, int width, int decimals, char* out);

// T, t, Y, y are true; F, N, ?, blank and anything else false.
bool decode_logical(char c);

// C field text with trailing blanks kept, as the program has always seen it.
inline std::string decode_text(std::string_view text) { return std::string(text); }

}  // namespace lr
