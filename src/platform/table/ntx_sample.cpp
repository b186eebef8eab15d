/*
 * Probes the index for a sorted sample of record numbers without repeats and stops at the first
 * one that fails.
 */
#include "platform/table/ntx_sample.h"

#include <set>

namespace lr {

std::optional<std::string> sampled_key_mismatch(ntx::Index& index, uint64_t records,
                                                const std::function<std::string(uint32_t)>& key_of) {
  if (records == 0) return std::nullopt;
  constexpr uint64_t kSpread = 40;
  std::set<uint32_t> sample{1, static_cast<uint32_t>(records)};
  // With 100 records, i = 1 gives 3 and i = 40 gives 97; in a small table steps coincide and the
  // set drops the repeats.
  for (uint64_t i = 1; i <= kSpread; ++i) sample.insert(static_cast<uint32_t>(1 + (records - 1) * i / (kSpread + 1)));
  for (uint32_t r : sample) {
    std::string damage;
    if (index.probe(key_of(r), r, &damage)) continue;
    if (!damage.empty()) return damage;
    return "the key of record " + std::to_string(r) + " is not in the index: it belongs to other records";
  }
  return std::nullopt;
}

}  // namespace lr
