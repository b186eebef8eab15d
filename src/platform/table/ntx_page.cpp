/*
 * Turns the index header and the tree pages into bytes and back, and edits a decoded page in
 * memory. On disk a page is a key count, a table of max_items + 1 offsets, and the items: a child
 * offset, a record number and a key each. In memory these are parallel arrays with one more child
 * than keys, child[i] leading to what sorts before key i. The edits keep that count, which
 * encode_page() asserts; decode_page() returns why it refuses a page, or null.
 */
#include "platform/table/ntx_page.h"

#include <bitset>
#include <cassert>
#include <cstring>

namespace lr::ntx {
namespace {

// Numbers are stored low byte first and put together byte by byte, so the host's byte order and
// alignment do not matter.
uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A key's bytes in words of eight (the last one overlapping), which stay
// inline for the short keys of the league's indexes.
void copy_key(char* to, const uint8_t* from, size_t n) {
  if (n < 8) {
    std::memcpy(to, from, n);
    return;
  }
  size_t i = 0;
  for (; i + 8 <= n; i += 8) std::memcpy(to + i, from + i, 8);
  // For n = 10 the loop copies bytes 0 to 7 and this copies 2 to 9; n is at least 8 here, so n - 8
  // cannot wrap.
  if (i < n) std::memcpy(to + n - 8, from + n - 8, 8);
}

// Where the item area starts: after the key count and max + 1 offsets.
size_t item_area(uint16_t max_items) { return 2 + 2 * (static_cast<size_t>(max_items) + 1); }

}  // namespace

uint16_t max_items_for(uint16_t key_size) {
  // Each item costs its key, 8 bytes of child and record number, and 2 for its offset; one item is
  // set aside for the last child. With 1024-byte pages a 12-byte key gives 1022 / 22 - 1 = 45,
  // made even as 44. A key too long for a page gives 0, which build_sorted() refuses.
  int m = (static_cast<int>(kPageSize) - 2) / (key_size + 10) - 1;
  if (m > 2 && m % 2 == 1) --m;
  return static_cast<uint16_t>(m < 0 ? 0 : m);
}

void encode_header(const Header& h, uint8_t* page) {
  std::memset(page, 0, kPageSize);
  put16(page + 0, h.signature);
  put16(page + 2, h.version);
  put32(page + 4, h.root);
  put32(page + 8, h.free_list);
  put16(page + 12, h.item_size);
  put16(page + 14, h.key_size);
  put16(page + 16, h.decimals);
  put16(page + 18, h.max_items);
  put16(page + 20, h.half_page);
  // The cut leaves a zero byte from the memset after the text.
  const size_t n = std::min(h.expression.size(), kExpressionSize - 1);
  std::memcpy(page + 22, h.expression.data(), n);
  page[22 + kExpressionSize] = h.unique ? 1 : 0;
}

Header decode_header(const uint8_t* page) {
  Header h;
  h.signature = get16(page + 0);
  h.version = get16(page + 2);
  h.root = get32(page + 4);
  h.free_list = get32(page + 8);
  h.item_size = get16(page + 12);
  h.key_size = get16(page + 14);
  h.decimals = get16(page + 16);
  h.max_items = get16(page + 18);
  h.half_page = get16(page + 20);
  const char* text = reinterpret_cast<const char*>(page + 22);
  h.expression.assign(text, strnlen(text, kExpressionSize));
  h.unique = page[22 + kExpressionSize] != 0;
  return h;
}

// The child that was at i moves to i + 1, so it becomes the new key's right subtree; a caller that
// has split that subtree overwrites child[i + 1] afterwards.
void Page::insert(size_t i, std::string_view k, uint32_t r, uint32_t left) {
  assert(k.size() == key_size && i <= recno.size());
  keys.insert(i * key_size, k.data(), key_size);
  recno.insert(recno.begin() + static_cast<std::ptrdiff_t>(i), r);
  child.insert(child.begin() + static_cast<std::ptrdiff_t>(i), left);
}

// Drops the child to the right of the key: in a merge that is the page whose items have moved into
// its left neighbour.
void Page::erase(size_t i) {
  assert(i < recno.size());
  keys.erase(i * key_size, key_size);
  recno.erase(recno.begin() + static_cast<std::ptrdiff_t>(i));
  child.erase(child.begin() + static_cast<std::ptrdiff_t>(i) + 1);
}

// Drops the child to the left instead, for a page whose first subtree has been handed to its left
// neighbour.
void Page::erase_with_left(size_t i) {
  assert(i < recno.size());
  keys.erase(i * key_size, key_size);
  recno.erase(recno.begin() + static_cast<std::ptrdiff_t>(i));
  child.erase(child.begin() + static_cast<std::ptrdiff_t>(i));
}

void Page::set(size_t i, std::string_view k, uint32_t r) {
  assert(k.size() == key_size && i < recno.size());
  keys.replace(i * key_size, key_size, k.data(), key_size);
  recno[i] = r;
}

void encode_page(const Page& p, uint16_t max_items, uint8_t* raw) {
  const uint16_t n = p.count();
  assert(n <= max_items && p.child.size() == size_t{n} + 1);
  std::memset(raw, 0, kPageSize);
  put16(raw, n);
  const size_t item_size = size_t{p.key_size} + 8;
  const size_t base = item_area(max_items);
  assert(base + (size_t{max_items} + 1) * item_size <= kPageSize);
  // All max_items + 1 offsets are written, also those of unused slots. With 50 keys of 10 bytes
  // the base is 2 + 2 * 51 = 104 and the items follow at 104, 122, 140.
  for (size_t u = 0; u <= max_items; ++u) put16(raw + 2 + 2 * u, static_cast<uint16_t>(base + u * item_size));
  // Item n carries only the last child; its record number and key stay zero.
  for (size_t u = 0; u <= n; ++u) {
    uint8_t* item = raw + base + u * item_size;
    put32(item, p.child[u]);
    if (u < n) {
      put32(item + 4, p.recno[u]);
      std::memcpy(item + 8, p.keys.data() + u * p.key_size, p.key_size);
    }
  }
}

const char* decode_page(const uint8_t* raw, uint16_t key_size, uint16_t max_items,
                        uint64_t file_size, Page& out) {
  const uint16_t n = get16(raw);
  if (n > max_items) return "a page holds more keys than the index allows";
  const size_t item_size = size_t{key_size} + 8;
  const size_t base = item_area(max_items);
  out.clear(key_size);
  out.child.resize(size_t{n} + 1);
  out.recno.resize(n);
  out.keys.resize(size_t{n} * key_size);
  // A page as encode_page writes it has its items in order, each in its
  // own place, and is read straight through; any other offset table is
  // checked item by item.
  bool fresh = true;
  for (size_t u = 0; u <= n && fresh; ++u) fresh = get16(raw + 2 + 2 * u) == base + u * item_size;
  if (fresh) {
    const uint8_t* item = raw + base;
    for (size_t u = 0; u < n; ++u, item += item_size) {
      out.child[u] = get32(item);
      out.recno[u] = get32(item + 4);
      copy_key(out.keys.data() + u * key_size, item + 8, key_size);
    }
    out.child[n] = get32(item);
  } else {
    // Marked by the byte an item starts at, so an offset listed twice is refused at its second
    // use.
    std::bitset<kPageSize> used;
    for (size_t u = 0; u <= n; ++u) {
      const uint16_t off = get16(raw + 2 + 2 * u);
      if (off < base || off + item_size > kPageSize) return "a page's item offset lies outside the page";
      if (used[off]) return "two keys of a page share one item";
      used[off] = true;
      const uint8_t* item = raw + off;
      out.child[u] = get32(item);
      if (u < n) {
        out.recno[u] = get32(item + 4);
        copy_key(out.keys.data() + u * key_size, item + 8, key_size);
      }
    }
  }
  // A child of 0 means none, so the first one decides for the page and the rest, the last child
  // included, must agree. A page without keys passes here.
  const bool leaf = out.child[0] == 0;
  for (size_t u = 0; u <= n; ++u) {
    if ((out.child[u] == 0) != leaf) return "a page mixes leaf and branch entries";
    if (!leaf && !valid_page_offset(out.child[u], file_size)) return "a page points outside the file";
  }
  return nullptr;
}

}  // namespace lr::ntx
