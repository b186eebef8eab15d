/*
 * Replaces a file with given bytes and reads little-endian integers out of a byte string, which
 * must reach past the last byte read.
 */
#pragma once
// Small helpers for tests that look at table files byte by byte.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "support/session.h"

namespace lr::test {

inline void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline unsigned u16(const std::string& b, size_t at) {
  // Without the unsigned casts a byte from 0x80 up could turn negative; 34 12 reads as 0x1234.
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
inline unsigned u32(const std::string& b, size_t at) {
  return u16(b, at) | u16(b, at + 2) << 16;
}
inline uint64_t u64(const std::string& b, size_t at) { return u32(b, at) | uint64_t{u32(b, at + 4)} << 32; }

}  // namespace lr::test
