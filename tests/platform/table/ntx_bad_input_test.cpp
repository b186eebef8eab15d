// Index files that must not be trusted, and one written by an earlier
// version of the program.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "platform/core/error.h"
#include "platform/table/ntx.h"
#include "platform/table/ntx_tally.h"

namespace lr::ntx {
namespace {

// An item is the key plus 8 bytes, 258 here. Two keys and the closing child-only item take 3 * 258
// = 774 bytes after the offsets; a fourth item would not fit in 1024.
constexpr uint16_t kKey = 250;  // two keys a page: a deep tree from few keys
const KeySpec kSpec{"TESTKEY", kKey, 0};

uint16_t get16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
// The top byte is widened before the shift, since shifting it as a plain int could run into the
// sign bit.
uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | static_cast<uint32_t>(b[at + 3]) << 24;
}
void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Starting at 1000 keeps the numbers four digits long for the small n used here, so text order
// equals numeric order.
std::string key_of(int n) {
  std::string k = std::to_string(1000 + n);
  k.resize(kKey, ' ');
  return k;
}

// Forty keys, 1001 to 1040, for records 1 to 40. The index owns the storage, and the bytes are
// copied out for the caller before both are destroyed.
std::vector<uint8_t> good_file() {
  ItemList list(kKey);
  for (uint32_t r = 1; r <= 40; ++r) list.add(key_of(static_cast<int>(r)), r);
  auto mem = std::make_unique<MemoryStorage>();
  MemoryStorage* raw = mem.get();
  auto ix = Index::build(std::move(mem), kSpec, list);
  return raw->bytes();
}

// Byte positions inside a page: its first item and that item's child field.
size_t first_item(const std::vector<uint8_t>& b, uint32_t page) { return page + get16(b, page + 2); }

TEST(NtxBadInput, DamagedFilesNeedARebuild) {
  const std::vector<uint8_t> good = good_file();
  const uint32_t root = get32(good, 4);
  const uint32_t leaf = [&] {  // follow first children down to a leaf
    uint32_t p = root;
    while (get32(good, first_item(good, p)) != 0) p = get32(good, first_item(good, p));
    return p;
  }();
  ASSERT_EQ(Index::open(std::make_unique<MemoryStorage>(good), kSpec, {40, 40}).status, OpenStatus::Ok);

  // The keys of the table the index belongs to, as its check digests them.
  ItemDigest table;
  for (uint32_t r = 1; r <= 40; ++r) table.add(key_of(static_cast<int>(r)), r);
  {
    MemoryStorage sound(good);
    const IndexTally t = tally_index(&sound, kSpec, 40);
    ASSERT_TRUE(t.sound && t.items == table);
  }

  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    // Found by an open that reads only the header and the root page (what
    // opening for a work area does); the rest only by the whole walk.
    bool header_open_finds;
    KeySpec expected = kSpec;
    std::optional<uint64_t> keys = 40;
    std::optional<uint64_t> records = 40;
  };
  const std::vector<Case> cases = {
      {"empty file", [](auto& b) { b.clear(); }, true},
      {"header cut short", [](auto& b) { b.resize(500); }, true},
      {"not an index", [](auto& b) { put16(b, 0, 9); }, true},
      {"other key expression", [](auto&) {}, true, KeySpec{"DTOC(SDATE)", kKey, 0}},
      {"other key size", [](auto&) {}, true, KeySpec{"TESTKEY", 17, 0}},
      {"item size disagrees", [](auto& b) { put16(b, 12, kKey + 4); }, true},
      {"more keys a page than fit", [](auto& b) { put16(b, 18, 9); }, true},
      {"unique index", [](auto& b) { b[278] = 1; }, true},
      {"root past the end", [&](auto& b) { put32(b, 4, static_cast<uint32_t>(b.size())); }, true},
      {"root not on a page", [](auto& b) { put32(b, 4, 1500); }, true},
      {"root is the header", [](auto& b) { put32(b, 4, 0); }, true},
      {"child outside the file", [&](auto& b) { put32(b, first_item(b, root), 0x7FFFFC00); }, true},
      {"child loops to the root", [&](auto& b) { put32(b, first_item(b, root), root); }, false},
      {"branch with a leaf's zero child", [&](auto& b) { put32(b, first_item(b, root), 0); }, true},
      {"page with too many keys", [&](auto& b) { put16(b, leaf, 3); }, false},
      {"item offset outside the page", [&](auto& b) { put16(b, leaf + 2, 1020); }, false},
      {"two keys in one item", [&](auto& b) { put16(b, leaf + 4, get16(b, leaf + 2)); }, false},
      {"keys out of order", [&](auto& b) { b[first_item(b, leaf) + 8] = 'Z'; }, false},
      {"file cut inside the pages", [&](auto& b) { b.resize(b.size() - 3 * 1024); }, true},
      {"free list holds a page in use", [&](auto& b) { put32(b, 8, leaf); }, false},
      {"free list outside the file", [](auto& b) { put32(b, 8, 0x10000000); }, true},
      {"stale: fewer keys than records", [](auto&) {}, false, kSpec, 41, 41},
      {"stale: more records than pages can hold", [](auto&) {}, true, kSpec, std::nullopt, 1000000},
      {"key of a record past the end", [&](auto& b) { put32(b, first_item(b, leaf) + 4, 41); }, false},
      {"key of record 0", [&](auto& b) { put32(b, first_item(b, leaf) + 4, 0); }, false},
      {"two keys of one record", [&](auto& b) { put32(b, first_item(b, leaf) + 4, 40); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    OpenResult r = Index::open(std::make_unique<MemoryStorage>(bytes), c.expected, {c.keys, c.records});
    EXPECT_EQ(r.status, OpenStatus::NeedsRebuild);
    EXPECT_FALSE(r.index);
    EXPECT_FALSE(r.reason.empty());

    OpenOptions header_only{c.keys, c.records, OpenOptions::Depth::Header};
    OpenResult h = Index::open(std::make_unique<MemoryStorage>(bytes), c.expected, header_only);
    EXPECT_EQ(h.status == OpenStatus::NeedsRebuild, c.header_open_finds) << h.reason;

    // The check's quick pass tells every damaged file from a sound one.
    MemoryStorage file(bytes);
    const IndexTally t = tally_index(&file, c.expected, c.records.value_or(40));
    EXPECT_FALSE(t.sound && t.items == table);
  }
}

// Opened without a walk, a damaged page is met only when it is read: an
// error that names the repair, not a crash or a wrong answer.
TEST(NtxBadInput, DamageMetAfterAnOpenWithoutAWalkIsADamagedFileError) {
  std::vector<uint8_t> bytes = good_file();
  uint32_t leaf = get32(bytes, 4);
  while (get32(bytes, first_item(bytes, leaf)) != 0) leaf = get32(bytes, first_item(bytes, leaf));
  put16(bytes, leaf + 2, 1020);  // an item offset outside the first leaf
  OpenResult r = Index::open(std::make_unique<MemoryStorage>(bytes), kSpec,
                             {std::nullopt, 40, OpenOptions::Depth::Header});
  ASSERT_EQ(r.status, OpenStatus::Ok) << r.reason;
  try {
    r.index->top();
    FAIL() << "the damaged leaf was read";
  } catch (const Failure& f) {
    EXPECT_TRUE(f.error().damaged_table);
    EXPECT_NE(f.error().message.find("the index is damaged (a page's item offset lies outside the page)"),
              std::string::npos)
        << f.error().message;
  }
  std::string damage;
  EXPECT_FALSE(r.index->probe(key_of(1), 1, &damage));
  EXPECT_EQ(damage, "a page's item offset lies outside the page");
}

TEST(NtxBadInput, FlippedBytesNeverCrash) {
  const std::vector<uint8_t> good = good_file();
  // The seed is fixed, so a failing round comes up again on the next run.
  std::mt19937 rng(7);
  int trusted = 0;
  for (int round = 0; round < 400; ++round) {
    std::vector<uint8_t> bytes = good;
    for (int i = 0; i < 3; ++i) bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
    // No key or record counts are given, so the file is judged by its own contents and the key
    // description.
    OpenResult r = Index::open(std::make_unique<MemoryStorage>(bytes), kSpec);
    if (r.status != OpenStatus::Ok) continue;
    ++trusted;  // a flip in a key or unused bytes: the tree is still sound
    size_t n = 0;
    for (r.index->top(); !r.index->eof(); r.index->skip(1)) ++n;
    EXPECT_EQ(n, r.index->key_count());
    // An accepted tree must also survive a change: record 99 is new, and its key may already be
    // there under record 20. An empty string from check means no complaint.
    r.index->insert(key_of(20), 99);
    EXPECT_EQ(r.index->check(), "");
  }
  // Without this, the test would pass if each damaged file were refused and the loop's checks
  // never ran.
  EXPECT_GT(trusted, 0);
}

// An index as an earlier version wrote it: signature 3, items placed in its
// pages in insertion order rather than key order, built here byte by byte.
TEST(NtxOldFiles, SignatureThreeIndexIsRead) {
  // Items take 20 bytes. With 45 offsets and 45 items a page uses 2 + 90 + 900 = 992 of its 1024
  // bytes.
  constexpr uint16_t ks = 12, item = ks + 8, max = 44;
  const std::string expr = "DTOC(TSDATE)+ STR(TSTNO,4,0)";
  std::vector<uint8_t> b(4 * 1024, 0);
  put16(b, 0, 3);
  put16(b, 2, 57);
  put32(b, 4, 3072);  // root
  put16(b, 12, item);
  put16(b, 14, ks);
  put16(b, 18, max);
  put16(b, 20, max / 2);
  std::memcpy(&b[22], expr.data(), expr.size());

  // The items start behind the key count and the offset table, at 2 + 2 * 45 = 92.
  const size_t area = 2 + 2 * (max + 1);
  // Writes a page whose keys sit in the item slots `slots`, in key order.
  auto page = [&](uint32_t at, const std::vector<std::pair<std::string, uint32_t>>& keys,
                  const std::vector<uint32_t>& children, const std::vector<uint16_t>& slots) {
    put16(b, at, static_cast<uint16_t>(keys.size()));
    std::vector<bool> used(max + 1, false);
    // One slot more than there are keys is in use, as the closing item carries the child to the
    // right of the last key.
    for (size_t i = 0; i <= keys.size(); ++i) used[slots[i]] = true;
    // The offset table lists the slots in key order, then the unused ones, so each of the 45 slots
    // appears exactly once.
    std::vector<uint16_t> table(slots);
    for (uint16_t u = 0; u <= max; ++u)
      if (!used[u]) table.push_back(u);
    for (size_t i = 0; i <= max; ++i) put16(b, at + 2 + 2 * i, static_cast<uint16_t>(area + table[i] * item));
    for (size_t i = 0; i <= keys.size(); ++i) {
      const size_t it = at + area + slots[i] * item;
      put32(b, it, children.empty() ? 0 : children[i]);
      if (i < keys.size()) {
        put32(b, it + 4, keys[i].second);
        std::memcpy(&b[it + 8], keys[i].first.data(), ks);
      }
    }
  };
  // Slots {1, 0, 2, 3} put the first key at offset 112 and the second at 92: reading the items in
  // storage order would give records 1 and 2 the wrong way round.
  page(1024, {{"93.10.26   1", 2}, {"93.10.26   2", 1}, {"93.10.26   4", 3}}, {}, {1, 0, 2, 3});
  page(2048, {{"93.11.02   2", 5}, {"93.11.02   3", 6}}, {}, {2, 0, 1});
  // The root's single key separates the leaf at 1024 from the one at 2048, so record 4 has to turn
  // up between records 3 and 5.
  page(3072, {{"93.11.02   1", 4}}, {1024, 2048}, {0, 1});

  // Six keys are expected, and the number of records is left open.
  OpenResult r = Index::open(std::make_unique<MemoryStorage>(b), {expr, ks, 0}, {6, std::nullopt});
  ASSERT_EQ(r.status, OpenStatus::Ok) << r.reason;
  Index& ix = *r.index;
  std::vector<uint32_t> order;
  for (ix.top(); !ix.eof(); ix.skip(1)) order.push_back(ix.recno());
  EXPECT_EQ(order, (std::vector<uint32_t>{2, 1, 3, 4, 5, 6}));
  // A key shorter than twelve bytes matches by its beginning and stops at the first such entry,
  // which sits in the root.
  EXPECT_TRUE(ix.seek("93.11.02"));
  EXPECT_EQ(ix.recno(), 4u);
  // One insert goes to the very end, the other between two keys of the first leaf, so both leaves
  // with shuffled slots are written to.
  ix.insert("93.11.02   5", 7);
  ix.insert("93.10.26   3", 8);
  EXPECT_EQ(ix.check(), "");
  order.clear();
  for (ix.top(); !ix.eof(); ix.skip(1)) order.push_back(ix.recno());
  EXPECT_EQ(order, (std::vector<uint32_t>{2, 1, 8, 3, 4, 5, 6, 7}));
}

}  // namespace
}  // namespace lr::ntx
