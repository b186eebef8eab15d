// The CRC-32 of the log's records: the table store's (zlib's) beside a
// table-driven one (slicing by 8, which the store used before), at the sizes
// the records of a commit have (a quarter of them below 1.2 KB, half below
// 1.6 KB, the largest a few KB; a night's posting tens of KB) and at the
// size of a swap plan.

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>

#include "platform/table/whole_file.h"

namespace lr::bench {
namespace {

uint32_t sliced_by_8(std::string_view bytes) {
  static const auto t = [] {
    std::array<std::array<uint32_t, 256>, 8> tab{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      tab[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i)
      for (size_t s = 1; s < 8; ++s) tab[s][i] = (tab[s - 1][i] >> 8) ^ tab[0][tab[s - 1][i] & 0xFF];
    return tab;
  }();
  auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); };
  uint32_t c = 0xFFFFFFFFu;
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    const uint32_t lo = c ^ (byte(i) | byte(i + 1) << 8 | byte(i + 2) << 16 | byte(i + 3) << 24);
    const uint32_t hi = byte(i + 4) | byte(i + 5) << 8 | byte(i + 6) << 16 | byte(i + 7) << 24;
    c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][hi & 0xFF] ^
        t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
  }
  for (; i < bytes.size(); ++i) c = t[0][(c ^ byte(i)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string bytes_of(size_t n) {
  std::mt19937 g(7);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(g());
  return s;
}

template <uint32_t (*Crc)(std::string_view)>
void BM_Crc(benchmark::State& state) {
  const std::string b = bytes_of(static_cast<size_t>(state.range(0)));
  if (Crc(b) != sliced_by_8(b)) state.SkipWithError("the two disagree");
  for (auto _ : state) benchmark::DoNotOptimize(Crc(b));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

uint32_t store_crc(std::string_view b) { return crc32(b); }

BENCHMARK(BM_Crc<store_crc>)->Arg(100)->Arg(256)->Arg(512)->Arg(1200)->Arg(1600)->Arg(3000)->Arg(40000);
BENCHMARK(BM_Crc<sliced_by_8>)->Arg(100)->Arg(256)->Arg(512)->Arg(1200)->Arg(1600)->Arg(3000)->Arg(40000);

}  // namespace
}  // namespace lr::bench
