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

// The whole file; nullopt when it cannot be opened. A read error ends the
// bytes there (what is read is then checked by its CRC).
std::optional<std::string> read_whole_file(const std::string& path);

}  // namespace lr
