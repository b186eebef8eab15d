#include "platform/table/field_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace lr {
namespace {

struct EncodeCase {
  double v;
  int width, decimals;
  const char* text;  // nullptr: does not fit
};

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
  };
  for (const EncodeCase& c : cases) {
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

TEST(FieldCodec, DecodesNumbersAndTreatsGarbageAsZero) {
  const std::pair<const char*, double> cases[] = {
      {"   0", 0},      {" 187", 187},   {"187.3334", 187.3334}, {"  -5", -5},
      {"    ", 0},      {"****", 0},     {"12a4", 0},            {"1.2.3", 0},
      {"  - ", 0},      {" .50", 0.5},   {"+7  ", 7},            {"1-2 ", 0},
  };
  for (const auto& [text, want] : cases) EXPECT_DOUBLE_EQ(decode_number(text), want) << text;
  EXPECT_EQ(decode_number("4.1234"), 4.1234);  // the nearest double, not a sum of digits
}

TEST(FieldCodec, ScanReadingAgreesWithTheGeneralOne) {
  const char* texts[] = {"0",   "7",    " 7",    "  ",   "187",  "  187", "9999", "1234567890123456789",
                         "1 2", " 1 ",  "12 ",   "-5",   " -5",  "1.5",   "****", "1a3",
                         ":",   "/",    "\xb9",  "01",   " 0 0", ""};
  for (const char* t : texts) {
    const std::string text(t);
    const std::string buf = text + "77";  // what follows the field is not read
    EXPECT_EQ(decode_number_fast(buf.data(), text.size()), decode_number(text)) << "[" << t << "]";
  }
}

TEST(FieldCodec, ReadsLogicals) {
  for (char c : {'T', 't', 'Y', 'y'}) EXPECT_TRUE(decode_logical(c)) << c;
  for (char c : {'F', 'f', 'N', 'n', '?', ' ', '\0', 'x'}) EXPECT_FALSE(decode_logical(c)) << c;
}

}  // namespace
}  // namespace lr
