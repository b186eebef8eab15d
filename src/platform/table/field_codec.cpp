#include "platform/table/field_codec.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace lr {

Value blank_value(FieldType t) {
  switch (t) {
    case FieldType::Numeric: return 0.0;
    case FieldType::Date: return Date{};
    case FieldType::Logical: return false;
    case FieldType::Character:
    case FieldType::Memo: break;
  }
  return std::string();
}

double decode_number(std::string_view s) noexcept {
  // The usual case, blanks and then only digits, without the general walk.
  {
    const char* p = s.data();
    const char* e = p + s.size();
    while (p < e && *p == ' ') ++p;
    uint64_t m = 0;
    const char* q = p;
    while (q < e && static_cast<unsigned char>(*q - '0') < 10) m = m * 10 + static_cast<uint64_t>(*q++ - '0');
    if (q == e && q != p && e - p <= 18) return static_cast<double>(m);
  }
  size_t i = 0, n = s.size();
  while (i < n && (s[i] == ' ' || s[i] == '\0')) ++i;
  while (n > i && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  if (i == n) return 0.0;
  bool neg = false;
  if (s[i] == '-' || s[i] == '+') {
    neg = s[i] == '-';
    ++i;
  }
  // Digits collected as one integer and scaled once: the division of two
  // exactly held doubles is correctly rounded, so "4.1234" reads as the
  // double nearest 4.1234.
  uint64_t mant = 0;
  int digits = 0, frac = 0;
  bool point = false;
  for (; i < n; ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      if (digits >= 19) return 0.0;
      mant = mant * 10 + static_cast<uint64_t>(c - '0');
      ++digits;
      if (point) ++frac;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return 0.0;
    }
  }
  if (digits == 0) return 0.0;
  static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                      1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
  const double v = static_cast<double>(mant) / kPow10[frac];
  return neg ? -v : v;
}

namespace detail {

double decode_signed_or_point(uint64_t x, const char* p, size_t n) noexcept {
  constexpr uint64_t kOnes = 0x0101010101010101, kHigh = kOnes * 0x80;
  const uint64_t t = x ^ (kOnes * '0');
  const uint64_t other = not_digits(x);
  const auto general = [&] { return decode_number(std::string_view(p, n)); };
  const uint64_t z = t ^ (kOnes * 0x10);  // blanks are now 0
  const uint64_t blank = (~(((z & ~kHigh) + ~kHigh) | z) & kHigh);
  const uint64_t lead = (blank << 1) - (blank >> 7);
  if ((lead & (lead + 1)) != 0 || lead == ~uint64_t{0}) return general();
  const unsigned first = static_cast<unsigned>(std::countr_one(lead));
  uint64_t rest = other & ~lead;  // neither digit nor leading blank
  const bool neg = ((x >> first) & 0xFF) == '-';
  if (neg) rest &= ~(uint64_t{0xFF} << first);
  const uint64_t marks = rest & kHigh;  // one bit a byte
  if ((marks & (marks - 1)) != 0 || other == ~uint64_t{0}) return general();  // or no digit
  uint64_t v = t & ~other;
  unsigned frac = 0;
  if (rest != 0) {
    const unsigned at = static_cast<unsigned>(std::countr_zero(rest));
    if (((x >> at) & 0xFF) != '.') return general();
    // The digits before the point move up over it.
    v = (v & (~uint64_t{0} << at)) | ((v & ((uint64_t{1} << at) - 1)) << 8);
    frac = (56 - at) / 8;
  }
  static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
  const double r = static_cast<double>(eight_digits(v)) / kPow10[frac];
  return neg ? -r : r;
}

}  // namespace detail

bool encode_number(double v, int width, int decimals, char* out) {
  if (!std::isfinite(v) || width <= 0 || width > 20 || decimals < 0 || decimals > 15) return false;
  static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const bool neg = v < 0;
  const double scaled = std::fabs(v) * kPow10[decimals];
  if (scaled >= 1e19) return false;
  // Half away from zero; the small allowance keeps a value such as 2.675,
  // held as 2.67499999..., rounding the way it was written. It stays far
  // below one unit, or a large whole number would be written one too high.
  const double r = std::floor(scaled + 0.5 + std::min(scaled * 1e-13, 1e-6));
  if (r >= 1e19) return false;
  uint64_t m = static_cast<uint64_t>(r);
  char buf[24];
  int len = 0;
  // Digits from the right: the decimals, the point, at least one digit before it.
  for (int k = 0; k < decimals; ++k) {
    buf[len++] = static_cast<char>('0' + m % 10);
    m /= 10;
  }
  if (decimals > 0) buf[len++] = '.';
  do {
    buf[len++] = static_cast<char>('0' + m % 10);
    m /= 10;
  } while (m != 0);
  if (neg && r != 0) buf[len++] = '-';
  if (len > width) return false;
  std::memset(out, ' ', static_cast<size_t>(width - len));
  for (int k = 0; k < len; ++k) out[width - 1 - k] = buf[k];
  return true;
}

bool decode_logical(char c) { return c == 'T' || c == 't' || c == 'Y' || c == 'y'; }

}  // namespace lr
