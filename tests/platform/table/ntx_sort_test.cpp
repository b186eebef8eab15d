// A build whose items outgrow its memory budget: sorted runs go to a file
// beside the index and are merged as the tree is written, and the index
// comes out byte for byte as the build in memory writes it.

#include "platform/table/ntx_sort.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/core/error.h"
#include "platform/table/file.h"
#include "platform/table/ntx.h"
#include "support/session.h"

namespace lr::ntx {
namespace {

namespace fs = std::filesystem;

constexpr uint16_t kKey = 17;  // SCORESD's: 36 keys a page
const KeySpec kSpec{"TESTKEY", kKey, 0};

// 30,000 items in a shuffled order, many keys shared by several records
// (a night's team under one date), every byte of a key compared.
std::vector<std::pair<std::string, uint32_t>> shuffled_items() {
  std::vector<std::pair<std::string, uint32_t>> items;
  std::mt19937 rng(11);
  for (uint32_t r = 1; r <= 30000; ++r) {
    std::string k(kKey, ' ');
    for (size_t i = 0; i < 4; ++i) k[i] = static_cast<char>('A' + rng() % 3);
    if (rng() % 4) k[16] = static_cast<char>(rng());
    items.emplace_back(k, r);
  }
  std::shuffle(items.begin(), items.end(), rng);
  return items;
}

std::vector<uint8_t> built_in_memory(const std::vector<std::pair<std::string, uint32_t>>& items) {
  ItemList list(kKey);
  for (const auto& [k, r] : items) list.add(k, r);
  auto storage = std::make_unique<MemoryStorage>();
  MemoryStorage* raw = storage.get();
  auto ix = Index::build(std::move(storage), kSpec, list);
  return raw->bytes();
}

TEST(NtxSort, ABuildOverItsBudgetSpillsAndWritesTheSameBytes) {
  test::TempDir dir;
  const auto items = shuffled_items();
  const std::vector<uint8_t> want = built_in_memory(items);
  const std::string spill = spill_path_for(dir.str() + "/TEST.NTX");
  const struct {
    const char* what;
    size_t budget;
    bool spills;
  } cases[] = {
      {"within the budget", kBuildBudget, false},
      {"a few runs", 200 * 1024, true},  // 5,000 items a run
      {"more runs than one merge takes", 4 * 1024, true},  // 64 items a run: merged in steps
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFaults::reset();
    WriteFaults::record();
    std::vector<uint8_t> got;
    {
      KeySorter sorter(kKey, spill, "TEST.NTX", c.budget);
      for (const auto& [k, r] : items) sorter.add(k, r);
      auto storage = std::make_unique<MemoryStorage>();
      MemoryStorage* raw = storage.get();
      auto ix = Index::build(std::move(storage), kSpec, sorter);
      EXPECT_EQ(sorter.runs() > 0, c.spills) << sorter.runs();
      EXPECT_EQ(fs::exists(spill), c.spills);
      got = raw->bytes();
      EXPECT_EQ(ix->check(), "");
    }
    EXPECT_TRUE(got == want) << "the same index, byte for byte";
    EXPECT_FALSE(fs::exists(spill)) << "the runs are erased with the sorter";
    // Made through the counted disk operations, as the other temporary
    // files are: a start erases one that a crash left (file.h).
    bool created = false;
    for (const WriteFaults::Done& d : WriteFaults::recorded())
      created = created || (d.op == WriteFaults::Op::Create && d.path == spill);
    EXPECT_EQ(created, c.spills);
    EXPECT_TRUE(is_temporary_name(fs::path(spill).filename().string()));
  }
  WriteFaults::reset();
}

TEST(NtxSort, AFullDiskWhileSpillingIsAnErrorAndLeavesNoRuns) {
  test::TempDir dir;
  const std::string spill = spill_path_for(dir.str() + "/TEST.NTX");
  {
    KeySorter sorter(kKey, spill, "TEST.NTX", 4 * 1024);
    WriteFaults::reset();
    WriteFaults::arm(2, WriteFaults::Action::FailOnward);  // the file is made, its first write fails
    try {
      for (const auto& [k, r] : shuffled_items()) sorter.add(k, r);
      FAIL() << "the full disk was not reported";
    } catch (const Failure& f) {
      EXPECT_EQ(f.error().file, "TEST.NTX");
      EXPECT_EQ(f.error().message, std::strerror(ENOSPC));
    }
    WriteFaults::reset();  // room again: the build is given up
  }
  EXPECT_FALSE(fs::exists(spill));
}

}  // namespace
}  // namespace lr::ntx
