/*
 * Checks the text forms of fixed-width table fields, numbers and logicals. encode_number gets rows
 * of value, width and decimals, and is held to the exact bytes it writes or to a refusal that
 * leaves the buffer alone. decode_number is checked against known values first, and then serves as
 * the reference for decode_number_fast. That comparison runs on a hand-picked list and on an
 * exhaustive set of short texts, through fast_reading and same_reading.
 */
#include "platform/table/field_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace lr {
namespace {

// One row for encode_number: the value, the field's width and decimals, and the exact bytes
// wanted.
struct EncodeCase {
  double v;
  int width, decimals;
  const char* text;  // nullptr: does not fit
};

// Rounding comes before the fit check: 999.5 in three places with no decimals becomes 1000, needs
// four, and is refused, while 2.5 becomes 3 and fits.
TEST(FieldCodec, EncodesNumbersRightAlignedAndRounded) {
  const EncodeCase cases[] = {
      {0, 4, 0, "   0"},
      {187, 3, 0, "187"},
      {-5, 4, 0, "  -5"},
      {187.33335, 8, 4, "187.3334"},
      {187.33334, 8, 4, "187.3333"},
      {2.5, 3, 0, "  3"},            // half away from zero
      {-2.5, 3, 0, " -3"},
      {2.675, 6, 2, "  2.68"},       // held as 2.67499999...
      {-0.004, 6, 2, "  0.00"},      // no negative zero
      {90, 6, 2, " 90.00"},
      {0.5, 4, 2, "0.50"},
      {9999, 4, 0, "9999"},
      {10000, 4, 0, nullptr},        // never asterisks
      {999.5, 3, 0, nullptr},        // rounds up out of the field
      {-100, 3, 0, nullptr},
      {1234.5, 6, 2, nullptr},
      {1e30, 19, 0, nullptr},
      {5e12, 13, 0, "5000000000000"},  // large whole numbers stay exact
      {123456789012345, 16, 0, " 123456789012345"},
      {1e18, 19, 0, "1000000000000000000"},
      {12345678901.25, 14, 1, " 12345678901.3"},
      {-4999999999999, 14, 0, "-4999999999999"},
  };
  for (const EncodeCase& c : cases) {
    // The buffer is exactly as wide as the field and filled with '#', a byte no expected text
    // contains, so a refused call that wrote even part of a number shows up below.
    std::string out(static_cast<size_t>(c.width), '#');
    const bool ok = encode_number(c.v, c.width, c.decimals, out.data());
    if (c.text) {
      EXPECT_TRUE(ok) << c.v;
      EXPECT_EQ(out, c.text) << c.v;
    } else {
      EXPECT_FALSE(ok) << c.v;
      EXPECT_EQ(out, std::string(static_cast<size_t>(c.width), '#')) << "untouched on overflow";
    }
  }
}

// A field with a stray character reads as zero as a whole: "12a4" gives 0, not the 12 it starts
// with. Blanks around a number are accepted, so "+7  " is 7.
TEST(FieldCodec, DecodesNumbersAndTreatsGarbageAsZero) {
  const std::pair<const char*, double> cases[] = {
      {"   0", 0},      {" 187", 187},   {"187.3334", 187.3334}, {"  -5", -5},
      {"    ", 0},      {"****", 0},     {"12a4", 0},            {"1.2.3", 0},
      {"  - ", 0},      {" .50", 0.5},   {"+7  ", 7},            {"1-2 ", 0},
  };
  for (const auto& [text, want] : cases) EXPECT_DOUBLE_EQ(decode_number(text), want) << text;
  // EXPECT_EQ asks for the identical double here, where EXPECT_DOUBLE_EQ above tolerates a
  // difference of a few last places.
  EXPECT_EQ(decode_number("4.1234"), 4.1234);  // the nearest double, not a sum of digits
}

// The same double, down to the sign of a zero.
bool same_reading(double a, double b) {
  // Comparing with == would take 0.0 and -0.0 as equal, so the bytes are compared instead.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Puts kNumberReadBytes bytes of `after` behind the field, so a reader that loads past the field's
// end stays inside the buffer. The length passed is that of the text alone, so none of those bytes
// may influence the result.
double fast_reading(const std::string& text, char after) {
  // The field as a scan sees it: inside a record, other bytes following.
  const std::string buf = text + std::string(kNumberReadBytes, after);
  return decode_number_fast(buf.data(), text.size());
}

TEST(FieldCodec, ScanReadingAgreesWithTheGeneralOne) {
  using namespace std::string_view_literals;
  // The sv suffix keeps embedded zero bytes: "12\0"sv has three bytes. Some literals are split
  // because an escape would otherwise swallow the digits after it, as \0 followed by 12 would
  // become the single byte \012.
  const std::string_view texts[] = {
      "0"sv,         "7"sv,        " 7"sv,        "  "sv,        "187"sv,       "  187"sv,
      "9999"sv,      "1234567890123456789"sv,      "1 2"sv,       " 1 "sv,       "12 "sv,
      "-5"sv,        " -5"sv,      "1.5"sv,       "****"sv,      "1a3"sv,       ":"sv,
      "/"sv,         "\xb9"sv,     "01"sv,        " 0 0"sv,      ""sv,          "187.3334"sv,
      "  -0.125"sv,  "99999999"sv, "12345678"sv,  "-1234567"sv,  "-"sv,         " - "sv,
      "-."sv,        "."sv,        " .5"sv,       "5."sv,        "-0"sv,        "+7"sv,
      "--5"sv,       "5-"sv,       "1.2.3"sv,     "1..2"sv,      ".-5"sv,       "- 5"sv,
      "12\0"sv,      "\0\0" "12"sv, "\0"sv,       "  1."sv,      "0.0000"sv,    "-99.9999"sv,
      "123456789"sv, " 12345678"sv, "1e5"sv,      "0x1F"sv,      "\xb0\xb1"sv,  "\x7f" "1"sv,
      "1\x80"sv,     "  +.5 "sv,   "8."sv,
  };
  for (const std::string_view t : texts) {
    const std::string text(t);
    // The following byte must not leak into the number: "187" followed by '7' has to stay 187 and
    // not become 1877.
    for (char after : {'7', ' ', '.', '\0'})
      EXPECT_TRUE(same_reading(fast_reading(text, after), decode_number(text)))
          << "[" << text << "] followed by [" << after << "]: " << fast_reading(text, after)
          << " vs " << decode_number(text);
  }
}

TEST(FieldCodec, ScanReadingAgreesOnEveryShortText) {
  // Every text of up to five bytes over the bytes that matter to a number.
  const std::string alphabet = std::string(" -.+09a*", 8) + std::string(1, '\0') + "\xb9\xff";
  std::string text;
  for (size_t len = 1; len <= 5; ++len) {
    // Works like an odometer: at[i] is the alphabet index of byte i, and position 0 turns fastest.
    std::vector<size_t> at(len, 0);
    for (;;) {
      text.assign(len, ' ');
      for (size_t i = 0; i < len; ++i) text[i] = alphabet[at[i]];
      ASSERT_TRUE(same_reading(fast_reading(text, '1'), decode_number(text))) << "[" << text << "]";
      // Step to the next text: a position that reaches the alphabet's size goes back to 0 and
      // carries into the next one. When the carry runs off the last position, the texts of this
      // length are done.
      size_t k = 0;
      while (k < len && ++at[k] == alphabet.size()) at[k++] = 0;
      if (k == len) break;
    }
  }
}

TEST(FieldCodec, ReadsLogicals) {
  for (char c : {'T', 't', 'Y', 'y'}) EXPECT_TRUE(decode_logical(c)) << c;
  for (char c : {'F', 'f', 'N', 'n', '?', ' ', '\0', 'x'}) EXPECT_FALSE(decode_logical(c)) << c;
}

}  // namespace
}  // namespace lr
