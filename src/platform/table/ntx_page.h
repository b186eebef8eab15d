#pragma once
// The byte layout of an index file: the header page and the 1024-byte tree
// pages, decoded into plain values and encoded back.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lr::ntx {

inline constexpr uint32_t kPageSize = 1024;
// Deeper than this no index of 32-bit page offsets can be: a walk that goes
// deeper is in a loop.
inline constexpr size_t kMaxDepth = 40;

// The order of the items: by key bytes, then by record number.
inline int compare_item(std::string_view a, uint32_t ra, std::string_view b, uint32_t rb) {
  const int c = a.compare(b);
  if (c != 0) return c;
  return ra < rb ? -1 : ra > rb ? 1 : 0;
}
inline constexpr size_t kExpressionSize = 256;

struct Header {
  uint16_t signature = 6;
  uint16_t version = 0;
  uint32_t root = 0;
  uint32_t free_list = 0;
  uint16_t item_size = 0;
  uint16_t key_size = 0;
  uint16_t decimals = 0;
  uint16_t max_items = 0;
  uint16_t half_page = 0;
  std::string expression;
  bool unique = false;
};

// The most keys a page holds for a key size, as files of this format have it.
uint16_t max_items_for(uint16_t key_size);

void encode_header(const Header& h, uint8_t* page);
Header decode_header(const uint8_t* page);

// One tree page: keys in order, each with its record number; child[i] is the
// subtree before key i and child[count] the one after the last key. All
// children are 0 in a leaf.
struct Page {
  uint16_t key_size = 0;
  std::vector<uint32_t> child{0};
  std::vector<uint32_t> recno;
  std::string keys;  // count * key_size bytes

  uint16_t count() const { return static_cast<uint16_t>(recno.size()); }
  bool leaf() const { return child[0] == 0; }
  std::string_view key(size_t i) const { return {keys.data() + i * key_size, key_size}; }

  void clear(uint16_t ksize) {
    key_size = ksize;
    child.assign(1, 0);
    recno.clear();
    keys.clear();
  }
  // Puts (key, recno) before key i; the new key's left subtree is `left`
  // and the subtree that was at i stays to its right.
  void insert(size_t i, std::string_view k, uint32_t r, uint32_t left);
  // Takes out key i and the child to its right.
  void erase(size_t i);
  // Takes out key i and the child to its left.
  void erase_with_left(size_t i);
  void set(size_t i, std::string_view k, uint32_t r);
};

// Fills `raw` (kPageSize bytes) with a fresh page: offset table in order.
void encode_page(const Page& p, uint16_t max_items, uint8_t* raw);

// Decodes and checks one page read from a file of `file_size` bytes: all
// that reading it safely needs (the order of its keys is the whole-tree
// walk's to check). Returns nullptr, or what is wrong with it.
const char* decode_page(const uint8_t* raw, uint16_t key_size, uint16_t max_items,
                        uint64_t file_size, Page& out);

// A page offset that can point at a tree page of a file of this size.
inline bool valid_page_offset(uint64_t off, uint64_t file_size) {
  return off >= kPageSize && off % kPageSize == 0 && off + kPageSize <= file_size;
}

}  // namespace lr::ntx
