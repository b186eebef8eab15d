#pragma once
// A digest of a set of index items (key bytes, record number) that does not
// depend on the order they come in: the items an index holds, met in key
// order, and the keys of its table's records, met in record order, give
// the same digest exactly when they are the same items (but for a chance
// of 2^-64). So an index is checked against its table by reading each of
// them once, holding nothing but the two digests.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace lr {

class ItemDigest {
 public:
  // `key` as the index stores it: blank padded to the key size.
  void add(std::string_view key, uint32_t recno) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ key.size();
    size_t at = 0;
    for (; at + 8 <= key.size(); at += 8) h = mix(h ^ word(key.data() + at, 8));
    if (at < key.size()) h = mix(h ^ word(key.data() + at, key.size() - at));
    sum_ += mix(h ^ (uint64_t{recno} * 0xC2B2AE3D27D4EB4Full));
    ++count_;
  }
  uint64_t count() const { return count_; }
  bool operator==(const ItemDigest&) const = default;

 private:
  static uint64_t word(const char* p, size_t n) {
    uint64_t w = 0;
    std::memcpy(&w, p, n);
    return w;
  }
  // A full avalanche of the 64 bits (the finaliser of MurmurHash3).
  static uint64_t mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    return x ^ (x >> 33);
  }

  uint64_t count_ = 0;
  uint64_t sum_ = 0;
};

}  // namespace lr
