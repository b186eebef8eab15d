/*
 * Checks numbers turned into text, both padded to a fixed width with set decimals and as plain
 * digits without padding or an exponent.
 */
#include "platform/core/number_text.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

TEST(NumberText, RoundsHalfAwayAndFillsTheWidth) {
  EXPECT_EQ(number_text(-0.001, 5, 2), " 0.00");  // no "-0.00"
  EXPECT_EQ(number_text(2.675, 5, 2), " 2.68");   // held just below the half
  EXPECT_EQ(number_text(-2.5, 4, 0), "  -3");
  // Five digits cannot fit four columns, so asterisks fill the field instead of a shortened
  // number.
  EXPECT_EQ(number_text(12345, 4, 0), "****");
  EXPECT_EQ(number_text(1, 0, 0), "");
}

TEST(NumberText, PlainNumbers) {
  EXPECT_EQ(plain_number(56), "56");
  EXPECT_EQ(plain_number(0.5), "0.5");
  EXPECT_EQ(plain_number(-3), "-3");
  EXPECT_EQ(plain_number(1e15), "1000000000000000");
  EXPECT_EQ(plain_number(-2.25), "-2.25");
}

}  // namespace
}  // namespace lr
