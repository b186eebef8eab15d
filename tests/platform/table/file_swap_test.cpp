#include "platform/table/file_swap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/core/error.h"
#include "platform/table/file.h"
#include "platform/table/whole_file.h"
#include "support/crash_points.h"
#include "support/file_tree.h"
#include "support/session.h"
#include "table_files.h"

namespace lr {
namespace {

using test::file_bytes;
using test::tree_of;
using test::write_bytes;

std::string hex_crc(const std::string& text) {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08x", crc32(text));
  return buf;
}

class FileSwapTest : public ::testing::Test {
 protected:
  FileSwapTest() {
    write_bytes(path("A.DBF"), "old a");
    write_bytes(path("B.DBF"), "old b, longer");
    write_bytes(path("C.NTX"), "old index");
    write_bytes(path("KEEP.DBF"), "kept");
    write_bytes(src_.str() + "/A.BAK", std::string((1 << 20) + 7, 'x') + "end");  // more than one buffer
  }
  std::string path(const std::string& name) const { return dir_.str() + "/" + name; }
  // Written as the program writes a staged file: through a File, not synced
  // (the commit syncs it).
  static void write_staged(const std::string& path, const std::string& bytes) {
    File f(path, "STAGED", File::Mode::Create);
    f.write_at(0, bytes.data(), bytes.size());
    f.flush();
  }
  // Replaces A from a copy and B from bytes written here, erases C, D is new.
  void swap_all() {
    FileSwap swap(dir_.str());
    swap.stage_copy("A.DBF", src_.str() + "/A.BAK", "A.BAK");
    write_staged(swap.stage("B.DBF"), "new b");
    write_staged(swap.stage("D.NTX"), "new index");
    swap.erase("C.NTX");
    swap.erase("NONE.NTX");
    swap.commit();
  }
  test::TempDir dir_, src_;
};

TEST_F(FileSwapTest, CommitPutsEveryStagedFileInPlaceAndErases) {
  swap_all();
  const test::Files after = test::snapshot(dir_.str());
  // C.NTX is absent because it was erased, and KEEP.DBF, which the swap never named, keeps its
  // bytes.
  const test::Files expected = {{"A.DBF", std::string((1 << 20) + 7, 'x') + "end"},
                                   {"B.DBF", "new b"},
                                   {"D.NTX", "new index"},
                                   {"KEEP.DBF", "kept"}};
  EXPECT_EQ(after, expected) << test::difference(expected, after);
}

TEST_F(FileSwapTest, LeftWithoutCommitNothingChangesAndNothingStaysBehind) {
  const test::Files before = test::snapshot(dir_.str());
  {
    FileSwap swap(dir_.str());
    write_staged(swap.stage("A.DBF"), "new a");
    swap.stage_copy("B.DBF", src_.str() + "/A.BAK", "A.BAK");
    swap.erase("C.NTX");
  }
  EXPECT_EQ(test::snapshot(dir_.str()), before);
}

TEST_F(FileSwapTest, MissingSourceIsAnErrorNamingItAndChangesNothing) {
  const test::Files before = test::snapshot(dir_.str());
  try {
    // The swap is declared inside the try, so it is already destroyed when the handler runs and
    // the directory is compared.
    FileSwap swap(dir_.str());
    swap.stage_copy("A.DBF", src_.str() + "/NONE.BAK", "NONE.BAK");
    FAIL() << "no error";
  } catch (const Failure& f) {
    EXPECT_EQ(f.error().file, "NONE.BAK");
  }
  EXPECT_EQ(test::snapshot(dir_.str()), before);
}

// A crash or a power cut at any disk operation of a swap, the next start's
// recovery, and the directory holds the files of before or of after, byte
// for byte (those of after once the swap has returned).
TEST_F(FileSwapTest, ACrashAtAnyOperationRecoversToBeforeOrAfter) {
  const test::Files before = test::snapshot(dir_.str());
  const uint64_t ops = test::count_writes([&] { swap_all(); });
  const test::Files after = test::snapshot(dir_.str());
  ASSERT_GT(ops, 8u);
  bool saw_before = false, saw_after = false;
  for (uint64_t n = 1; n <= ops + 1; ++n) {
    for (const test::Stop& how : test::stops_at(n)) {
      SCOPED_TRACE(how.name());
      test::restore_files(dir_.str(), before);
      ASSERT_EQ(test::crash_at(n, [&] { swap_all(); }, how), n <= ops) << n;
      const SwapRecovery r = recover_file_swap(dir_.str());
      const test::Files now = test::snapshot(dir_.str());
      EXPECT_TRUE(now == before || now == after) << "stopped at operation " << n << ": " << test::difference(after, now);
      if (r.finished || n > ops) {
        EXPECT_EQ(now, after) << n;
      }
      saw_before = saw_before || now == before;
      saw_after = saw_after || now == after;
    }
  }
  EXPECT_TRUE(saw_before && saw_after);
}

TEST_F(FileSwapTest, TornPlanIsThrownAwayWithTheStagedFiles) {
  const test::Files before = test::snapshot(dir_.str());
  write_bytes(path(FileSwap::staged_name("A.DBF")), "new a");
  const std::string whole = "LRSWAP01\nR A.DBF\nE C.NTX\nEND ";
  // Four unusable plans: one that stops after END, one whose END line carries eight zeros, one cut
  // off after its first entry, and an empty file.
  for (const std::string& bad : {whole, whole + "00000000\n", std::string("LRSWAP01\nR A.DBF\n"), std::string()}) {
    write_bytes(path(kSwapPlanFile), bad);
    write_bytes(path(FileSwap::staged_name("A.DBF")), "new a");
    const SwapRecovery r = recover_file_swap(dir_.str());
    EXPECT_FALSE(r.finished);
    EXPECT_TRUE(r.discarded);
    // `before` was taken without a plan or a staged file, so recovery has to remove both to match
    // it.
    EXPECT_EQ(test::snapshot(dir_.str()), before);
  }
}

TEST_F(FileSwapTest, NothingToRecoverChangesNothing) {
  const test::Files before = test::snapshot(dir_.str());
  const SwapRecovery r = recover_file_swap(dir_.str());
  EXPECT_FALSE(r.finished || r.discarded);
  EXPECT_EQ(test::snapshot(dir_.str()), before);
}

TEST_F(FileSwapTest, FailedWriteBeforeThePlanLeavesEverythingAsBefore) {
  const test::Files before = test::snapshot(dir_.str());
  const uint64_t ops = test::count_writes([&] { swap_all(); });
  const test::Files after = test::snapshot(dir_.str());
  for (uint64_t n = 1; n <= ops; ++n) {
    test::restore_files(dir_.str(), before);
    WriteFaults::reset();
    // Unlike the crash test, the program lives on here: swap_all sees the error and has to report
    // it as a Failure, whichever operation it was.
    WriteFaults::arm(n, WriteFaults::Action::FailOnward);
    bool threw = false;
    try {
      swap_all();
    } catch (const Failure&) {
      threw = true;
    }
    // Faults are switched off first, because recovery needs working disk operations of its own.
    WriteFaults::reset();
    EXPECT_TRUE(threw) << n;
    recover_file_swap(dir_.str());
    const test::Files now = test::snapshot(dir_.str());
    EXPECT_TRUE(now == before || now == after) << "failure at operation " << n << ": " << test::difference(after, now);
  }
}

// The files a swap replaces moved into a directory it makes, as a backup
// keeps the set it replaces: a crash or a power cut at any operation, and
// the recovery leaves the tree as before or as after.
TEST_F(FileSwapTest, FilesMovedIntoANewDirectoryAreKeptWhereTheStagedOnesArrive) {
  auto keep_and_replace = [&] {
    FileSwap swap(dir_.str());
    write_bytes(swap.stage("A.DBF"), "new a");
    write_bytes(swap.stage("B.DBF"), "new b");
    swap.make_directory("OLD");
    swap.move("A.DBF", "OLD/A.DBF");
    swap.move("B.DBF", "OLD/B.DBF");
    swap.commit();
  };
  const test::Files before = tree_of(dir_.str());
  const uint64_t ops = test::count_writes(keep_and_replace);
  const test::Files after = tree_of(dir_.str());
  EXPECT_EQ(after.at("OLD/A.DBF"), "old a");
  EXPECT_EQ(after.at("OLD/B.DBF"), "old b, longer");
  EXPECT_EQ(after.at("A.DBF"), "new a");
  for (uint64_t n = 1; n <= ops + 1; ++n)
    for (const test::Stop& how : test::stops_at(n)) {
      test::restore_tree(dir_.str(), before);
      ASSERT_EQ(test::crash_at(n, keep_and_replace, how), n <= ops) << n;
      recover_file_swap(dir_.str());
      const test::Files now = tree_of(dir_.str());
      EXPECT_TRUE(n <= ops ? now == before || now == after : now == after)
          << how.name() << " at operation " << n << ": " << test::difference(after, now);
    }
  // Done again from its plan (a crash after it), a move finds its file moved.
  test::restore_tree(dir_.str(), before);
  write_bytes(path(FileSwap::staged_name("A.DBF")), "new a");
  write_bytes(path(FileSwap::staged_name("B.DBF")), "new b");
  std::filesystem::create_directory(dir_.path() / "OLD");
  std::filesystem::rename(path("A.DBF"), path("OLD/A.DBF"));
  std::filesystem::rename(path(FileSwap::staged_name("A.DBF")), path("A.DBF"));
  const std::string plan = "LRSWAP01\nR A.DBF\nR B.DBF\nD OLD\nM A.DBF\tOLD/A.DBF\nM B.DBF\tOLD/B.DBF\n";
  write_bytes(path(kSwapPlanFile), plan + "END " + hex_crc(plan) + "\n");
  EXPECT_TRUE(recover_file_swap(dir_.str()).finished);
  EXPECT_EQ(tree_of(dir_.str()), after) << test::difference(after, tree_of(dir_.str()));
}

// A swap that fails past its point of no return leaves its plan and staged
// files for the next start: a later swap of the same run is refused rather
// than staging over what the plan still needs.
TEST_F(FileSwapTest, ASwapThatCouldNotFinishRefusesTheNextUntilTheNextStart) {
  const test::Files before = test::snapshot(dir_.str());
  WriteFaults::reset();
  WriteFaults::record();
  swap_all();
  uint64_t first_rename = 0;
  // Operations are counted from 1 but the record is indexed from 0, hence the + 1: a rename at
  // index 5 is operation 6. Zero means none was found yet, which also ends the loop at the first
  // hit.
  for (size_t i = 0; i < WriteFaults::recorded().size() && !first_rename; ++i)
    if (WriteFaults::recorded()[i].op == WriteFaults::Op::Rename) first_rename = i + 1;
  WriteFaults::reset();
  ASSERT_GT(first_rename, 0u);
  const test::Files after = test::snapshot(dir_.str());

  test::restore_files(dir_.str(), before);
  WriteFaults::arm(first_rename, WriteFaults::Action::FailOnward);
  EXPECT_THROW(swap_all(), Failure);
  WriteFaults::reset();
  // The half-finished state, with the plan and staged files still there. The refused swap is
  // compared with this, not with `before`.
  const test::Files stopped = test::snapshot(dir_.str());
  EXPECT_THROW(
      {
        FileSwap again(dir_.str());
        write_bytes(again.stage("A.DBF"), "other a");
        again.commit();
      },
      Failure);
  EXPECT_EQ(test::snapshot(dir_.str()), stopped) << "the refused swap touched nothing";
  // A finished recovery shows that the plan survived the refused attempt, and the snapshot below
  // shows the staged files did too.
  EXPECT_TRUE(recover_file_swap(dir_.str()).finished);
  const test::Files now = test::snapshot(dir_.str());
  EXPECT_EQ(now, after) << test::difference(after, now);
  {
    // With the plan carried out, the directory takes new swaps again.
    FileSwap again(dir_.str());
    write_bytes(again.stage("KEEP.DBF"), "kept again");
    again.commit();
  }
  EXPECT_EQ(file_bytes(path("KEEP.DBF")), "kept again");
}

}  // namespace
}  // namespace lr
