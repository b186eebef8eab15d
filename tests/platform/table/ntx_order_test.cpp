// The index file as a work area's order keeps the same contract as the
// in-memory order the work-area tests run on.

#include "platform/table/ntx_order.h"

#include <gtest/gtest.h>

#include <random>

#include "memory_order.h"
#include "support/session.h"

namespace lr {
namespace {

// Gives one of 60 keys, "100" to "159" padded to six characters, so keys repeat often: records 1
// and 61 both get "107" from r * 7, and only the record number tells them apart.
std::string key_of(unsigned n) {
  std::string k = std::to_string(100 + n % 60);
  k.resize(6, ' ');
  return k;
}

TEST(NtxOrder, MovesLikeTheMemoryOrder) {
  std::vector<test::MemoryOrder::Entry> start;
  ntx::ItemList items(6);
  for (uint32_t r = 1; r <= 150; ++r) {
    start.emplace_back(key_of(r * 7), r);
    items.add(key_of(r * 7), r);
  }
  test::MemoryOrder mem(start);
  NtxOrder ntx(ntx::Index::build(std::make_unique<ntx::MemoryStorage>(), {"K", 6, 0}, items));

  std::mt19937 rng(11);
  uint32_t next = 151;
  for (int step = 0; step < 4000; ++step) {
    const unsigned op = rng() % 9;
    std::string what;
    switch (op) {
      case 0: mem.top(); ntx.top(); what = "top"; break;
      case 1: mem.bottom(); ntx.bottom(); what = "bottom"; break;
      case 2: case 3: {
        // Cuts the key to 0 to 3 characters, so seeks run on prefixes such as "12", which match
        // many entries, as well as on whole numbers; both orders must give the same answer.
        const std::string k = key_of(rng()).substr(0, rng() % 4);
        what = "seek " + k;
        ASSERT_EQ(mem.seek(k), ntx.seek(k)) << what;
        break;
      }
      case 4: mem.next(); ntx.next(); what = "next"; break;
      case 5: mem.prev(); ntx.prev(); what = "prev"; break;
      case 6: {
        const std::string k = key_of(rng());
        mem.insert(k, next);
        ntx.insert(k, next);
        ASSERT_EQ(mem.find(k, next), ntx.find(k, next));
        ++next;
        what = "insert";
        break;
      }
      case 7: {
        if (mem.items().empty()) continue;
        // Copied, because the pair is still needed for the find after its entry is gone.
        const auto e = mem.items()[rng() % mem.items().size()];
        mem.remove(e.first, e.second);
        ntx.remove(e.first, e.second);
        ASSERT_EQ(mem.find(e.first, e.second), ntx.find(e.first, e.second));
        what = "remove";
        break;
      }
      default: {
        // Record 0 was never added, and records from 151 on got random keys, so this pair is often
        // absent and the two finds must agree on misses too.
        const uint32_t r = rng() % next;
        const std::string k = key_of(r * 7);
        what = "find";
        ASSERT_EQ(mem.find(k, r), ntx.find(k, r)) << what;
      }
    }
    // Compared at the end of the order too, where recno and key must still agree.
    ASSERT_EQ(mem.at_end(), ntx.at_end()) << "step " << step << ": " << what;
    ASSERT_EQ(mem.recno(), ntx.recno()) << "step " << step << ": " << what;
    ASSERT_EQ(mem.key(), ntx.key()) << "step " << step << ": " << what;
  }
  EXPECT_EQ(ntx.index().check(), "");
  ntx.clear();
  ntx.top();
  EXPECT_TRUE(ntx.at_end());
}

}  // namespace
}  // namespace lr
