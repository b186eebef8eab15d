/*
 * Tests the index by running it beside a model, a std::set of key and record pairs whose order is
 * the order the index must keep. Most tests build a tree in memory from a list of items, change or
 * walk it, and hand both sides to one helper that checks the tree's structure, its key count and a
 * pass in each direction. Small key counts a page make the trees deep, so few items reach splits
 * and freed pages. Several tests also open a copy of the raw bytes as a second index, to show that
 * what was stored is complete without the first one's state.
 */
#include "platform/table/ntx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>

#include "platform/core/error.h"
#include "support/session.h"

namespace lr::ntx {
namespace {

using Item = std::pair<std::string, uint32_t>;
using Model = std::set<Item>;

// Key sizes that give pages of 2, 18 and 36 keys: deep trees and real ones.
constexpr uint16_t kTiny = 250, kName = 40, kScores = 17;

KeySpec key_spec(uint16_t size) { return {"TESTKEY", size, 0}; }

// Six digits with leading zeros make text order equal number order, so 41 becomes "000041" and
// sorts before "000100". The rest of the key is filled with spaces up to the key size.
std::string key_of(uint16_t size, int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06d", n);
  std::string k(buf);
  k.resize(size, ' ');
  return k;
}

// The index owns the storage, so the pointer given back through `raw` is good only while that
// index lives. The item list is needed only for the build and ends with this function.
std::unique_ptr<Index> build_mem(uint16_t size, const std::vector<Item>& items,
                                 MemoryStorage** raw = nullptr) {
  ItemList list(size);
  for (const auto& [k, r] : items) list.add(k, r);
  auto storage = std::make_unique<MemoryStorage>();
  if (raw) *raw = storage.get();
  return Index::build(std::move(storage), key_spec(size), list);
}

// Each key is copied into a string of its own, because the cursor moves on before the results are
// compared.
std::vector<Item> forward(Index& ix) {
  std::vector<Item> out;
  for (ix.top(); !ix.eof(); ix.skip(1)) out.emplace_back(std::string(ix.key()), ix.recno());
  return out;
}

// Stepping back from the first key does not set eof: skip(-1) returns 0 and the cursor stays where
// it is. Without the break the loop would add the first key for ever. On an empty index bottom()
// leaves eof set and nothing is collected.
std::vector<Item> backward(Index& ix) {
  std::vector<Item> out;
  ix.bottom();
  while (!ix.eof()) {
    out.emplace_back(std::string(ix.key()), ix.recno());
    if (ix.skip(-1) == 0) break;
  }
  return out;
}

// check() comes first and is an ASSERT, since walking a broken tree would tell little. An ASSERT
// leaves only this helper, and the calling test runs on. The passes move the cursor, so a test
// that cares where it stands must seek again afterwards.
void expect_matches(Index& ix, const Model& model) {
  const std::vector<Item> want(model.begin(), model.end());
  ASSERT_EQ(ix.check(), "");
  EXPECT_EQ(ix.key_count(), model.size());
  EXPECT_EQ(forward(ix), want);
  std::vector<Item> back = backward(ix);
  std::reverse(back.begin(), back.end());
  EXPECT_EQ(back, want);
}

// Reopens the bytes of an index as another program would find them.
OpenResult reopen(const MemoryStorage& raw, uint16_t size, std::optional<uint64_t> keys = {}) {
  // The bytes are copied into a new storage, so the reopened index and the first one do not share
  // changes. `keys` is the number of keys the caller expects the file to hold; left out, no count
  // is given.
  return Index::open(std::make_unique<MemoryStorage>(raw.bytes()), key_spec(size), {keys, std::nullopt});
}

TEST(NtxBuild, EveryTreeShapeReadsBackInOrder) {
  for (uint16_t size : {kTiny, kName, kScores}) {
    // With m keys a page, a full tree of d levels holds (m + 1)^d - 1 keys. Two keys a page give
    // 2, 8, 26 and 80, so 3, 9, 27 and 81 each need one level more; 18 keys a page give 19 * 19 -
    // 1 = 342, which 343 passes.
    for (int n : {0, 1, 2, 3, 4, 5, 8, 9, 26, 27, 28, 80, 81, 343, 700, 1332, 1333, 5000}) {
      SCOPED_TRACE("key size " + std::to_string(size) + ", " + std::to_string(n) + " keys");
      std::vector<Item> items;
      Model model;
      std::mt19937 rng(static_cast<unsigned>(n));
      for (int i = 0; i < n; ++i) {
        // Keys repeat, as there are only 1000 of them, but each record number is used once. No
        // pair is lost in the set, and the model's size is n.
        Item it{key_of(size, static_cast<int>(rng() % 1000)), static_cast<uint32_t>(i + 1)};
        items.push_back(it);
        model.insert(it);
      }
      std::shuffle(items.begin(), items.end(), rng);
      MemoryStorage* raw = nullptr;
      auto ix = build_mem(size, items, &raw);
      expect_matches(*ix, model);
      OpenResult r = reopen(*raw, size, model.size());
      ASSERT_EQ(r.status, OpenStatus::Ok) << r.reason;
      expect_matches(*r.index, model);
    }
  }
}

// Keys that differ only at one position, before, inside and after the
// bytes the build sorts on first, with bytes above 0x7F and repeats.
TEST(NtxBuild, KeysOrderedByEveryByteWhateverTheKeySize) {
  for (uint16_t size : {1, 5, 8, 9, 12, 13, 17, 40}) {
    for (size_t at : {size_t{0}, size_t{3}, size_t{7}, size_t{8}, size_t{11}, size_t{12}, size_t{16}, size_t{39}}) {
      if (at >= size) continue;
      SCOPED_TRACE("key size " + std::to_string(size) + ", differing at " + std::to_string(at));
      std::mt19937 rng(size * 100 + static_cast<unsigned>(at));
      // std::string compares its characters as unsigned bytes, so the model puts 0x80 after 0x7F
      // even where char is signed, and the index has to agree.
      const char alphabet[] = {' ', '0', '9', 'A', '\x7F', '\x80', '\xE0', '\xFF'};
      std::vector<Item> items;
      Model model;
      for (uint32_t r = 1; r <= 300; ++r) {
        std::string k(size, 'K');
        k[at] = alphabet[rng() % sizeof alphabet];
        // The last byte also takes one of two values, so keys equal at `at` can still differ at
        // their very end. A sort that stopped early would leave those out of order.
        if (at + 1 < size) k[size - 1] = alphabet[rng() % 2];
        items.push_back({k, r});
        model.insert({k, r});
      }
      std::shuffle(items.begin(), items.end(), rng);
      auto ix = build_mem(size, items);
      expect_matches(*ix, model);
    }
  }
}

// Items with one key are ordered by record number, both when built (9, 3, 5 given out of order)
// and when inserted later: 4 goes between 3 and 5, and 10 after 9. seek() must land on the lowest
// record of the key for the loop to see all five.
TEST(NtxBuild, EqualKeysFollowRecordOrder) {
  const std::string k = key_of(kScores, 7);
  auto ix = build_mem(kScores, {{k, 9}, {key_of(kScores, 8), 1}, {k, 3}, {k, 5}});
  ix->insert(k, 4);
  ix->insert(k, 10);
  std::vector<uint32_t> recs;
  for (ix->seek(k); !ix->eof() && ix->key() == k; ix->skip(1)) recs.push_back(ix->recno());
  EXPECT_EQ(recs, (std::vector<uint32_t>{3, 4, 5, 9, 10}));
}

TEST(NtxCursor, SeekExactSoftAndByPrefix) {
  std::vector<Item> items;
  // Record i has key i * 10, which leaves gaps to seek into: 000250 is record 25, and 000255 lies
  // between records 25 and 26.
  for (int i = 1; i <= 400; ++i) items.push_back({key_of(kName, i * 10), static_cast<uint32_t>(i)});
  auto ix = build_mem(kName, items);

  struct Case {
    std::string text;
    bool soft;
    bool found;
    std::optional<uint32_t> lands_on;  // nullopt: at the end
  };
  // A text that is found lands on the first key that begins with it, so the empty text finds the
  // first key. One not found leaves the cursor at the end, unless the seek is soft: then it stands
  // on the next key above, if there is one, and seek() still returns false.
  const Case cases[] = {
      {key_of(kName, 250), false, true, 25},
      {"000250", false, true, 25},           // shorter text: a prefix
      {"00025", false, true, 25},            // the first of 000250..000259
      {"000255", false, false, std::nullopt},
      {"000255", true, false, 26},           // soft: the next key above
      {"000001", true, false, 1},
      {"", false, true, 1},
      {"004000", false, true, 400},
      {"004001", true, false, std::nullopt},  // soft past the last key
      {"9", true, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + (c.soft ? " soft" : ""));
    EXPECT_EQ(ix->seek(c.text, c.soft), c.found);
    ASSERT_EQ(ix->eof(), !c.lands_on.has_value());
    if (c.lands_on) {
      EXPECT_EQ(ix->recno(), *c.lands_on);
    }
  }
  ASSERT_TRUE(ix->seek("00025"));
  EXPECT_EQ(ix->skip(3), 3);
  EXPECT_EQ(ix->recno(), 28u);
}

// skip() returns the steps really made, with their sign. Running off the end sets eof and is not
// counted as a step; running off the front sets bof but keeps the cursor on the first key.
TEST(NtxCursor, EndsOfTheOrder) {
  std::vector<Item> items;
  for (int i = 1; i <= 100; ++i) items.push_back({key_of(kTiny, i), static_cast<uint32_t>(i)});
  auto ix = build_mem(kTiny, items);

  ix->top();
  EXPECT_EQ(ix->skip(-1), 0);
  EXPECT_TRUE(ix->bof());
  ASSERT_FALSE(ix->eof());
  EXPECT_EQ(ix->recno(), 1u);  // stays on the first key
  EXPECT_EQ(ix->skip(1), 1);
  EXPECT_FALSE(ix->bof());

  // The cursor is on record 2, so 98 steps reach record 100, and the try after that sets eof.
  EXPECT_EQ(ix->skip(1000), 98);
  EXPECT_TRUE(ix->eof());
  EXPECT_EQ(ix->skip(1), 0);
  EXPECT_EQ(ix->skip(-1), -1);  // from the end back onto the last key
  EXPECT_EQ(ix->recno(), 100u);
  EXPECT_EQ(ix->skip(-150), -99);
  EXPECT_TRUE(ix->bof());
  EXPECT_EQ(ix->recno(), 1u);

  auto empty = build_mem(kTiny, {});
  empty->top();
  EXPECT_TRUE(empty->eof());
  empty->bottom();
  EXPECT_TRUE(empty->eof());
  EXPECT_EQ(empty->skip(-1), 0);
  // The empty text matches the first key of a filled index, but here there is no key to match, so
  // even a soft seek returns false.
  EXPECT_FALSE(empty->seek("", true));
}

TEST(NtxChange, RandomInsertsAndRemovesKeepTheTreeSound) {
  for (uint16_t size : {kTiny, kName, kScores}) {
    SCOPED_TRACE("key size " + std::to_string(size));
    std::mt19937 rng(size);
    Model model;
    std::vector<Item> start;
    for (uint32_t r = 1; r <= 300; ++r) {
      Item it{key_of(size, static_cast<int>(rng() % 200)), r};
      start.push_back(it);
      model.insert(it);
    }
    MemoryStorage* raw = nullptr;
    auto ix = build_mem(size, start, &raw);
    // Numbers go on after the 300 starting records, so an inserted pair is new even when its key
    // is already there.
    uint32_t next = 301;
    for (int step = 0; step < 3000; ++step) {
      // Phases that grow, shrink to nothing and grow again.
      const bool grow = (step / 500) % 2 == 0 ? rng() % 4 != 0 : rng() % 4 == 0;
      // Steps 0 to 499 insert about three times in four, steps 500 to 999 about once in four, and
      // so on by turns. An empty model forces an insert, because the remove branch picks by a
      // remainder of the model's size.
      if (grow || model.empty()) {
        Item it{key_of(size, static_cast<int>(rng() % 200)), next++};
        ix->insert(it.first, it.second);
        model.insert(it);
      } else {
        auto at = model.begin();
        std::advance(at, static_cast<long>(rng() % model.size()));
        ASSERT_TRUE(ix->remove(at->first, at->second));
        model.erase(at);
      }
      if (step % 250 == 0) {
        SCOPED_TRACE("step " + std::to_string(step));
        expect_matches(*ix, model);
      }
    }
    // The keys used run from 0 to 199, so 999 is not there: remove() must say so and leave the
    // tree as it was.
    EXPECT_FALSE(ix->remove(key_of(size, 999), 1));
    expect_matches(*ix, model);
    OpenResult r = reopen(*raw, size, model.size());
    ASSERT_EQ(r.status, OpenStatus::Ok) << r.reason;
    expect_matches(*r.index, model);
  }
}

TEST(NtxChange, EmptiedPagesAreReused) {
  std::vector<Item> items;
  for (uint32_t r = 1; r <= 2000; ++r) items.push_back({key_of(kTiny, static_cast<int>(r)), r});
  MemoryStorage* raw = nullptr;
  auto ix = build_mem(kTiny, items, &raw);
  const size_t full = raw->bytes().size();
  // Removing in key order empties pages one after another, which puts them on the free list that
  // the header points to.
  for (uint32_t r = 1; r <= 1900; ++r) ASSERT_TRUE(ix->remove(key_of(kTiny, static_cast<int>(r)), r));
  EXPECT_NE(ix->header().free_list, 0u);
  for (uint32_t r = 1; r <= 1900; ++r) ix->insert(key_of(kTiny, static_cast<int>(r)), r);
  EXPECT_LE(raw->bytes().size(), full * 2);  // grown into freed pages, not only at the end
  // The same 1900 pairs went out and came back, so the starting items are again the whole
  // contents.
  Model model(items.begin(), items.end());
  expect_matches(*ix, model);
}

// A free page keeps only its link; the rest of it is whatever was there
// before. Taking it from the free list must not decode it as a key page.
TEST(NtxChange, FreePagesWithLeftoverBytesAreReused) {
  std::vector<Item> items;
  for (uint32_t r = 1; r <= 400; ++r) items.push_back({key_of(kTiny, static_cast<int>(r)), r});
  MemoryStorage* raw = nullptr;
  auto ix = build_mem(kTiny, items, &raw);
  for (uint32_t r = 1; r <= 300; ++r) ASSERT_TRUE(ix->remove(key_of(kTiny, static_cast<int>(r)), r));
  ix->flush();
  // The bytes are copied out before reset(), which destroys the index and with it the storage that
  // `raw` points to.
  std::vector<uint8_t> bytes = raw->bytes();
  ASSERT_NE(ix->header().free_list, 0u);
  ix.reset();
  // Scribble over the key count of every free page, leaving the links.
  const auto get32 = [&](size_t at) {
    // Reads a little-endian number. The top byte is cast before the shift, as moving a set high
    // bit into an int's sign bit would overflow.
    return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                 static_cast<uint32_t>(bytes[at + 3]) << 24);
  };
  // The header holds the first free page's offset at byte 8. In a free page bytes 2 and 3 give the
  // place of its first item, and the four bytes there are the offset of the next free page; 0 ends
  // the list. Only bytes 0 and 1, the key count, are overwritten, so the link can still be read
  // afterwards.
  for (uint32_t off = get32(8); off != 0;) {
    const size_t item = off + static_cast<size_t>(bytes[off + 2] | bytes[off + 3] << 8);
    bytes[off] = bytes[off + 1] = 0xFF;
    off = get32(item);
  }
  OpenResult r = Index::open(std::make_unique<MemoryStorage>(std::move(bytes)), key_spec(kTiny), {100, std::nullopt});
  ASSERT_EQ(r.status, OpenStatus::Ok) << r.reason;
  for (uint32_t n = 1; n <= 300; ++n) r.index->insert(key_of(kTiny, static_cast<int>(n)), n);
  EXPECT_EQ(r.index->check(), "");
  Model model(items.begin(), items.end());
  expect_matches(*r.index, model);
}

TEST(NtxChange, CursorFollowsItsKeyAcrossChanges) {
  std::vector<Item> items;
  for (uint32_t r = 1; r <= 50; ++r) items.push_back({key_of(kTiny, static_cast<int>(r * 2)), r});
  auto ix = build_mem(kTiny, items);
  // Key 40 belongs to record 20, as record r has key 2r. The odd keys go in on both sides of it,
  // with record 100 + i for key i, and the page splits must not move the cursor off its item.
  ASSERT_TRUE(ix->seek(key_of(kTiny, 40)));
  for (int i = 1; i < 100; i += 2) ix->insert(key_of(kTiny, i), static_cast<uint32_t>(100 + i));
  EXPECT_EQ(ix->recno(), 20u);
  EXPECT_EQ(ix->skip(1), 1);
  EXPECT_EQ(ix->key(), key_of(kTiny, 41));
  // The current record's key changes: the cursor goes along to its new place.
  ix->update(key_of(kTiny, 41), key_of(kTiny, 0), 141);
  EXPECT_EQ(ix->recno(), 141u);
  EXPECT_EQ(ix->skip(1), 1);
  EXPECT_EQ(ix->key(), key_of(kTiny, 1));
  // Its item removed, the cursor stands on the one that followed.
  ASSERT_TRUE(ix->remove(key_of(kTiny, 1), 101));
  EXPECT_EQ(ix->skip(0), 0);
  EXPECT_EQ(ix->key(), key_of(kTiny, 2));
  ix->top();
  EXPECT_EQ(ix->recno(), 141u);
}

// Bytes in memory that count what is read of them.
class CountingStorage : public MemoryStorage {
 public:
  // Counts the bytes asked for, before the read is tried, so a read that fails counts as well.
  bool read_at(uint64_t off, void* buf, size_t n) override {
    bytes_read += n;
    return MemoryStorage::read_at(off, buf, n);
  }
  uint64_t bytes_read = 0;
};

// A built index keeps each branch page after its children: a pass in key
// order reads the file once all the same, and keys put in (and taken out)
// halfway, on pages it has read ahead, are met as the index now holds them.
TEST(NtxCursor, APassReadsEachPageOnceAndSeesChangesMadeOnTheWay) {
  constexpr int kKeys = 20000;  // several hundred pages: many windows read ahead
  ItemList list(kScores);
  Model model;
  for (int i = 0; i < kKeys; ++i) {
    list.add(key_of(kScores, i * 2), static_cast<uint32_t>(i + 1));
    model.insert({key_of(kScores, i * 2), static_cast<uint32_t>(i + 1)});
  }
  auto storage = std::make_unique<CountingStorage>();
  CountingStorage* counted = storage.get();
  auto ix = Index::build(std::move(storage), key_spec(kScores), list);
  // Starts the count after the build, so that only the pass is measured. The limit is the file's
  // size and two pages more; reading branch pages again on each return to them would go past it.
  counted->bytes_read = 0;
  ix->top();
  for (int i = 1; i < kKeys; ++i) ASSERT_EQ(ix->skip(1), 1);
  EXPECT_EQ(ix->skip(1), 0);
  EXPECT_LE(counted->bytes_read, counted->size() + 2 * kPageSize);

  ASSERT_TRUE(ix->seek(key_of(kScores, kKeys)));  // halfway
  // Around the cursor (in the windows just read) and far ahead of it.
  for (int k : {kKeys - 7, kKeys - 1, kKeys + 1, kKeys + 3, kKeys + 41, kKeys + 301, 2 * kKeys - 5}) {
    ix->insert(key_of(kScores, k), static_cast<uint32_t>(kKeys + k));
    model.insert({key_of(kScores, k), static_cast<uint32_t>(kKeys + k)});
  }
  ASSERT_TRUE(ix->remove(key_of(kScores, kKeys + 2), static_cast<uint32_t>(kKeys / 2 + 2)));
  model.erase({key_of(kScores, kKeys + 2), static_cast<uint32_t>(kKeys / 2 + 2)});
  std::vector<Item> rest;
  for (; !ix->eof(); ix->skip(1)) rest.emplace_back(std::string(ix->key()), ix->recno());
  // Record 0 is below every record used, so lower_bound starts at the first item of the key the
  // cursor stood on.
  const std::vector<Item> want(model.lower_bound({key_of(kScores, kKeys), 0}), model.end());
  EXPECT_EQ(rest, want);
  expect_matches(*ix, model);
}

TEST(NtxChange, ZapEmptiesTheIndex) {
  std::vector<Item> items;
  for (uint32_t r = 1; r <= 500; ++r) items.push_back({key_of(kScores, static_cast<int>(r)), r});
  MemoryStorage* raw = nullptr;
  auto ix = build_mem(kScores, items, &raw);
  // Two pages are left after zap(), and the same index must take new keys from there without being
  // built again.
  ix->zap();
  EXPECT_EQ(raw->bytes().size(), 2 * kPageSize);
  ix->top();
  EXPECT_TRUE(ix->eof());
  ix->insert(key_of(kScores, 1), 1);
  expect_matches(*ix, Model{{key_of(kScores, 1), 1}});
  EXPECT_EQ(reopen(*raw, kScores, 1).status, OpenStatus::Ok);
}

TEST(NtxFile, ChangesReachTheFileAndBumpTheVersion) {
  test::TempDir dir;
  const std::string path = dir.str() + "/SCORESD.NTX";
  ItemList list(kTiny);
  for (uint32_t r = 1; r <= 100; ++r) list.add(key_of(kTiny, static_cast<int>(r)), r);
  const KeySpec s = key_spec(kTiny);
  uint16_t version = 0;
  {
    // The inner block closes the index before the file is opened again, so the second one reads
    // what commit() put in the file.
    auto ix = Index::build_file(path, "SCORESD.NTX", s, list);
    version = ix->header().version;
    // Five levels of two keys a page hold at most 3^5 - 1 = 242 keys: enough for the first 100,
    // too few for 300, so the tree has to grow a level.
    for (uint32_t r = 101; r <= 300; ++r) ix->insert(key_of(kTiny, static_cast<int>(r)), r);
    ix->commit();
  }
  OpenResult r = Index::open_file(path, "SCORESD.NTX", s, {300, std::nullopt});
  ASSERT_EQ(r.status, OpenStatus::Ok) << r.reason;
  EXPECT_GT(r.index->header().version, version);  // the root split rewrote the header
  r.index->bottom();
  EXPECT_EQ(r.index->recno(), 300u);

  // A file that is not there is reported through the status, not as an exception, and the reason
  // names it for the user.
  OpenResult missing = Index::open_file(dir.str() + "/NONE.NTX", "NONE.NTX", s);
  EXPECT_EQ(missing.status, OpenStatus::NeedsRebuild);
  EXPECT_NE(missing.reason.find("NONE.NTX"), std::string::npos);
}

}  // namespace
}  // namespace lr::ntx
