/*
 * Checks crc32 against the published check value for "123456789" and against a slow bit-by-bit
 * sum, over slices of pseudo-random bytes whose lengths cluster around 8, 16 and 64.
 */
#include "platform/table/whole_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace lr {
namespace {

// One bit at a time, straight from the polynomial.
uint32_t crc32_bitwise(const std::string& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    // The polynomial is in reflected form, so bits leave at the low end and the shift goes right.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

TEST(Crc32, MatchesTheStandardCheckValueAndTheBitwiseSumAtEveryLength) {
  EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc32(""), 0u);
  std::mt19937 rng(7);
  std::string all(5000, '\0');
  for (char& c : all) c = static_cast<char>(rng());
  for (size_t from : {0u, 1u, 3u, 7u})
    for (size_t n : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 63u, 64u, 1000u, 4099u}) {
      const std::string piece = all.substr(from, n);
      EXPECT_EQ(crc32(piece), crc32_bitwise(piece)) << "from " << from << ", " << n << " bytes";
    }
}

}  // namespace
}  // namespace lr
