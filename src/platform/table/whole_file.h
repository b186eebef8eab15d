#pragma once
// Small files the write layer writes whole and reads back whole at the next
// start (the journal, the swap plan), closed by a CRC-32 so that a torn one
// is known.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lr {

// The CRC-32 (IEEE 802.3, as zip and PNG have it) of the bytes.
uint32_t crc32(std::string_view bytes);

// The CRC-64 (ECMA-182, reflected, as xz has it) of the bytes, run on from
// `crc`, the CRC-64 of the bytes before them: crc64(b, crc64(a)) is the
// CRC-64 of a followed by b.
uint64_t crc64(std::string_view bytes, uint64_t crc = 0);

// The whole file; nullopt when it cannot be opened. A read error ends the
// bytes there (what is read is then checked by its CRC).
std::optional<std::string> read_whole_file(const std::string& path);

}  // namespace lr
