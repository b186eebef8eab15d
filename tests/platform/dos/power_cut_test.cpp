// The power cut of WriteFaults: what it leaves of the files and names that
// were not synced is what a disk may leave, never kinder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>

#include "platform/dos/disk.h"
#include "support/crash_points.h"
#include "support/file_tree.h"

namespace lr {
namespace {

using test::Files;
using Survival = WriteFaults::Survival;
using W = Survival::Writes;
using N = Survival::Names;
using Step = std::function<void(const std::string& dir)>;

// The steps run in a forked child, whose failed expectations the parent would not see, so an error
// ends the child with code 2. The parent then prints the raw wait status, in which code 2 shows as
// 512 on Linux.
void ok(int err) {
  if (err) ::_exit(2);
}

// Writes from offset 0 without cutting the file first, so a longer file there keeps its tail. With
// `sync` the bytes are put on disk but not the name: that takes a sync_directory of the parent,
// which each step does or leaves out on purpose.
void write_file(const std::string& path, const std::string& bytes, bool sync) {
  Fd fd;
  ok(disk::open(path, O_RDWR | O_CREAT, fd));
  ok(disk::pwrite_all(fd.get(), bytes.data(), bytes.size(), 0));
  if (sync) ok(disk::fdatasync(fd.get()));
}

// The tree a power cut leaves right after `step` ran on `before`.
Files cut_after(const std::string& dir, const Files& before, const Step& step, Survival survival) {
  // Done before anything is armed, so the starting tree counts as being on disk already, and
  // nothing one case leaves can reach the next.
  test::restore_tree(dir, before);
  const pid_t pid = ::fork();
  if (pid == 0) {
    WriteFaults::reset();
    WriteFaults::arm(UINT64_MAX, WriteFaults::Action::PowerCut, survival);  // followed from here
    step(dir);
    // The first arm named an operation number no step reaches, so the step ran whole while its
    // writes were followed. Now the cut is set for the operation after the last: if the step took
    // 5, for the 6th.
    WriteFaults::arm(WriteFaults::count() + 1, WriteFaults::Action::PowerCut, survival);
    // Descriptor -1 names no file, so this operation adds nothing that could be kept or lost. If
    // the cut does not come, the child must still end here, or it would go on to run the parent's
    // tests.
    disk::fsync(-1);  // the next operation: the power goes
    ::_exit(3);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Only the power cut's own exit status shows that the whole step ran and the cut then struck.
  // Code 2 means an operation of the step failed, code 3 that the power never went.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == WriteFaults::kExitStatus) << status;
  // The child's memory is gone with it, so the loss must have been carried out on the real files
  // before it ended; the parent simply reads them back.
  return test::tree_of(dir);
}

// Each case compares the whole tree after the cut, so a file too many fails as well as one
// missing. The survival is often chosen against the result: with W::Drop, bytes that are still
// there can only be there because they were synced, and with N::Undo the same holds for names.
TEST(PowerCut, KeepsWhatWasSyncedAndOfTheRestWhatItIsTold) {
  if (!std::filesystem::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc/self/fd to name the files";
  const test::ScratchDir scratch;
  const std::string d = scratch.str();
  const Files before = {{"A.DBF", "0123456789"}, {"B.DBF", "b"}};
  // Gives a copy of `before` with some entries changed: the bytes "-" take a name out, others add
  // or replace it. A name ending in a slash is a directory, with empty bytes.
  auto with = [&](Files changed) {
    Files f = before;
    for (auto& [name, bytes] : changed)
      if (bytes == "-")
        f.erase(name);
      else
        f[name] = bytes;
    return f;
  };
  const Files with_gen = with({{"GEN/", ""}, {"GEN/C.DBF", "c"}});
  struct Case {
    const char* what;
    Step step;
    Survival survival;
    Files left;
    // As empty stands for `before`, a case cannot ask to start from an empty directory.
    Files start = {};  // before, when empty
  };
  // A new directory takes GEN's place in one step.
  const Step exchange_gen = [](const std::string& dir) {
    ok(disk::make_directory(dir + "/NEW"));
    write_file(dir + "/NEW/C.DBF", "new c", true);
    ok(disk::sync_directory(dir + "/NEW"));
    // By now NEW's file, the entry in it and NEW's own name are all synced, so the exchange is the
    // one thing left for the cut to keep or undo.
    ok(disk::sync_directory(dir));
    ok(disk::exchange(dir + "/NEW", dir + "/GEN"));
  };
  const std::vector<Case> cases = {
      {"a file made, written and synced, its directory not",
       [](const std::string& dir) { write_file(dir + "/NEW.DBF", "new", true); }, {W::Keep, N::Undo}, before},
      {"the same with its directory synced",
       [](const std::string& dir) {
         write_file(dir + "/NEW.DBF", "new", true);
         // Bytes and name are both on disk after this, so even the harshest survival has nothing
         // to take.
         ok(disk::sync_directory(dir));
       },
       {W::Drop, N::Undo}, with({{"NEW.DBF", "new"}})},
      {"a file made and its directory synced, its bytes not",
       [](const std::string& dir) {
         write_file(dir + "/NEW.DBF", "new", false);
         // Puts the name on disk while the bytes still wait: the file is there after the cut, with
         // length 0.
         ok(disk::sync_directory(dir));
       },
       {W::Drop, N::Undo}, with({{"NEW.DBF", ""}})},
      {"a rename over a file, its directory not synced",
       [](const std::string& dir) {
         write_file(dir + "/A.NEW", "new a", true);
         // Makes the name A.NEW lasting, so undoing the rename brings it back beside the old
         // A.DBF. Without this sync the making of A.NEW would be undone too, and `before` would be
         // left.
         ok(disk::sync_directory(dir));
         ok(disk::rename(dir + "/A.NEW", dir + "/A.DBF"));
       },
       {W::Drop, N::Undo}, with({{"A.NEW", "new a"}})},
      {"the same kept", [](const std::string& dir) {
         write_file(dir + "/A.NEW", "new a", true);
         // The synced bytes belong to the file and not to its name, so they follow it to A.DBF
         // although W::Drop is in force.
         ok(disk::rename(dir + "/A.NEW", dir + "/A.DBF"));
       },
       {W::Drop, N::Keep}, with({{"A.DBF", "new a"}})},
      {"a rename of a file not synced, both kept",
       [](const std::string& dir) {
         write_file(dir + "/A.NEW", "new a", false);
         ok(disk::rename(dir + "/A.NEW", dir + "/A.DBF"));
       },
       {W::Keep, N::Keep}, with({{"A.DBF", "new a"}})},
      {"a rename kept, the renamed file's unsynced bytes lost", [](const std::string& dir) {
         write_file(dir + "/A.NEW", "new a", false);
         // The old digits went with the name the rename took over, and the new bytes were never
         // synced, so A.DBF is left empty rather than with either content.
         ok(disk::rename(dir + "/A.NEW", dir + "/A.DBF"));
       },
       {W::Drop, N::Keep}, with({{"A.DBF", ""}})},
      {"of two renames the later kept, the earlier undone",
       [](const std::string& dir) {
         write_file(dir + "/A.NEW", "new a", true);
         write_file(dir + "/B.NEW", "new b", true);
         // With both new names synced, the two renames are the only name changes still open.
         // Keeping just the later gives a state in which B.DBF is new while A.DBF is old and A.NEW
         // still stands.
         ok(disk::sync_directory(dir));
         ok(disk::rename(dir + "/A.NEW", dir + "/A.DBF"));
         ok(disk::rename(dir + "/B.NEW", dir + "/B.DBF"));
       },
       {W::Drop, N::Suffix}, with({{"A.NEW", "new a"}, {"B.DBF", "new b"}})},
      {"an erasure, its directory not synced", [](const std::string& dir) { ok(disk::remove(dir + "/B.DBF")); },
       {W::Keep, N::Undo}, before},
      {"a link, its directory not synced",
       [](const std::string& dir) { ok(disk::link(dir + "/B.DBF", dir + "/B.BAD")); }, {W::Keep, N::Undo}, before},
      {"a write since the file's sync, lost",
       [](const std::string& dir) {
         Fd fd;
         ok(disk::open(dir + "/A.DBF", O_RDWR, fd));
         ok(disk::pwrite_all(fd.get(), "xy", 2, 1));
       },
       {W::Drop, N::Undo}, before},
      {"a write since the file's sync, kept",
       [](const std::string& dir) {
         Fd fd;
         ok(disk::open(dir + "/A.DBF", O_RDWR, fd));
         // Covers offsets 1 and 2, so 0123456789 becomes 0xy3456789; the case before it makes the
         // same write and expects the ten digits back.
         ok(disk::pwrite_all(fd.get(), "xy", 2, 1));
       },
       {W::Keep, N::Undo}, with({{"A.DBF", "0xy3456789"}})},
      {"a cut, not synced",
       [](const std::string& dir) {
         Fd fd;
         ok(disk::open(dir + "/A.DBF", O_RDWR, fd));
         // A change of length waits for a sync like any write: when it is dropped, all ten bytes
         // must come back, not only the length.
         ok(disk::ftruncate(fd.get(), 4));
       },
       {W::Drop, N::Undo}, before},
      {"a cut and a growth, fdatasync'ed: the lengths are on disk",
       [](const std::string& dir) {
         Fd fd;
         ok(disk::open(dir + "/A.DBF", O_RDWR, fd));
         ok(disk::ftruncate(fd.get(), 4));
         // fdatasync may leave out times, but not a length needed to read the file, so A.DBF stays
         // at four bytes under W::Drop.
         ok(disk::fdatasync(fd.get()));
         Fd b;
         ok(disk::open(dir + "/B.DBF", O_RDWR, b));
         // B.DBF is one byte long and the write begins at offset 3, so offsets 1 and 2 become a
         // hole that reads as zeros: five bytes in all. The expected string is given its length
         // because the zeros would end it early.
         ok(disk::pwrite_all(b.get(), "zz", 2, 3));
         ok(disk::fdatasync(b.get()));
       },
       {W::Drop, N::Undo}, with({{"A.DBF", "0123"}, {"B.DBF", std::string("b\0\0zz", 5)}})},
      {"a directory made and a file in it, both synced, its parent not",
       [](const std::string& dir) {
         ok(disk::make_directory(dir + "/GEN"));
         write_file(dir + "/GEN/B.DBF", "in gen", true);
         // This covers the entry of B.DBF inside GEN, but GEN's own entry is in `dir`, so the
         // whole directory goes, synced file and all.
         ok(disk::sync_directory(dir + "/GEN"));
       },
       {W::Keep, N::Undo}, before},
      {"a file moved into a directory made, its parent not synced",
       [](const std::string& dir) {
         ok(disk::make_directory(dir + "/GEN"));
         // The move changes two directories: a name appears in GEN and one goes from `dir`. The
         // two syncs after it cover one side each, and the second also covers the name GEN.
         ok(disk::rename(dir + "/B.DBF", dir + "/GEN/B.DBF"));
         ok(disk::sync_directory(dir + "/GEN"));
         ok(disk::sync_directory(dir));
       },
       {W::Keep, N::Undo}, with({{"B.DBF", "-"}, {"GEN/", ""}, {"GEN/B.DBF", "b"}})},
      {"the same, the directory's own name not synced",
       [](const std::string& dir) {
         ok(disk::make_directory(dir + "/GEN"));
         ok(disk::rename(dir + "/B.DBF", dir + "/GEN/B.DBF"));
         // The name GEN is undone, yet the file moved into it must not vanish with it: it is found
         // under its old name again.
         ok(disk::sync_directory(dir + "/GEN"));
       },
       {W::Keep, N::Undo}, before},
      {"a directory made and renamed, the rename alone not synced",
       [](const std::string& dir) {
         ok(disk::make_directory(dir + "/GEN"));
         // Makes the name GEN lasting before the rename, so undoing the rename goes back to GEN
         // and not to no directory at all. What is synced inside it afterwards stays with it.
         ok(disk::sync_directory(dir));
         write_file(dir + "/GEN/C.DBF", "c", true);
         ok(disk::sync_directory(dir + "/GEN"));
         ok(disk::rename(dir + "/GEN", dir + "/OLD"));
       },
       {W::Keep, N::Undo}, with_gen},
      {"a directory there renamed, its parent not synced",
       [](const std::string& dir) {
         ok(disk::rename(dir + "/GEN", dir + "/.DROP"));
         ok(disk::remove(dir + "/.DROP/C.DBF"));
         // .DROP and GEN are the same directory, so the erasure synced here holds after the rename
         // is undone: GEN comes back, but empty.
         ok(disk::sync_directory(dir + "/.DROP"));
       },
       {W::Keep, N::Undo}, with({{"GEN/", ""}}), with_gen},
      {"a directory there renamed and another made in its name, the parent not synced",
       [](const std::string& dir) {
         ok(disk::rename(dir + "/GEN", dir + "/OLD"));
         ok(disk::make_directory(dir + "/GEN"));
         write_file(dir + "/GEN/D.DBF", "d", true);
         // The old directory gets its name back with C.DBF in it. The new one is lost although it
         // and its file were synced, since its entry in `dir` was not.
         ok(disk::sync_directory(dir + "/GEN"));
       },
       {W::Keep, N::Undo}, with_gen, with_gen},
      {"two directories exchanged, their parent not synced",
       exchange_gen,
       {W::Keep, N::Undo}, with({{"GEN/", ""}, {"GEN/C.DBF", "c"}, {"NEW/", ""}, {"NEW/C.DBF", "new c"}}),
       with_gen},
      {"the same kept",
       exchange_gen,
       {W::Keep, N::Keep}, with({{"GEN/", ""}, {"GEN/C.DBF", "new c"}, {"NEW/", ""}, {"NEW/C.DBF", "c"}}),
       with_gen},
      {"a directory emptied and erased, its parent synced, itself not",
       [](const std::string& dir) {
         ok(disk::remove_outside(dir + "/GEN/C.DBF"));
         ok(disk::remove_outside(dir + "/GEN"));
         // The erasure inside GEN was never synced by itself, but once GEN's name is gone for good
         // there is no place left where C.DBF could come back.
         ok(disk::sync_directory(dir));
       },
       {W::Keep, N::Keep}, before, with_gen},
      {"the same, its parent not synced", [](const std::string& dir) {
         ok(disk::remove_outside(dir + "/GEN/C.DBF"));
         // Both erasures are still open, so the directory must return together with the file that
         // was in it.
         ok(disk::remove_outside(dir + "/GEN"));
       },
       {W::Keep, N::Undo}, with_gen, with_gen},
      {"a rename outside a league, not synced", [](const std::string& dir) {
         ok(disk::rename_outside(dir + "/B.DBF", dir + "/B.OLD"));
       },
       {W::Keep, N::Undo}, before},
      {"files and names, all synced at once with their file system",
       [](const std::string& dir) {
         ok(disk::make_directory(dir + "/NEW"));
         write_file(dir + "/NEW/C.DBF", "new c", false);
         Fd fd;
         ok(disk::open(dir + "/A.DBF", O_RDWR, fd));
         ok(disk::pwrite_all(fd.get(), "xy", 2, 1));
         // One call in place of a sync for each file and directory: it covers the bytes of both
         // files and the names in `dir` and in NEW, so nothing is left to drop.
         ok(disk::sync_file_system(dir));
       },
       {W::Drop, N::Undo}, with({{"A.DBF", "0xy3456789"}, {"NEW/", ""}, {"NEW/C.DBF", "new c"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(cut_after(d, c.start.empty() ? before : c.start, c.step, c.survival), c.left);
  }
}

// A disk writes back what waits in any order: one file's writes may be on
// it while another's are not, and a later sector of a write while an
// earlier one is not. Some pattern of the scattered cut leaves each.
TEST(PowerCut, ScatteredSectorsSurviveEachFileAndSectorOnItsOwn) {
  if (!std::filesystem::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc/self/fd to name the files";
  const test::ScratchDir scratch;
  const std::string sector(512, 's');
  const Files before = {{"A.DBF", "a"}, {"B.DBF", "b"}, {"C.DBF", std::string(3 * 512, '.')}};
  // None of these writes is synced, so all of them are open to the cut. A.DBF and B.DBF fit in one
  // sector each, while C.DBF gets a single write across three.
  const Step step = [&](const std::string& dir) {
    for (const char* name : {"/A.DBF", "/B.DBF"}) {
      Fd fd;
      ok(disk::open(dir + name, O_RDWR, fd));
      ok(disk::pwrite_all(fd.get(), "new", 3, 0));
    }
    Fd fd;
    ok(disk::open(dir + "/C.DBF", O_RDWR, fd));
    ok(disk::pwrite_all(fd.get(), std::string(3 * 512, 'n').data(), 3 * 512, 0));
  };
  std::set<std::string> seen;
  // No single pattern has to show a given outcome; it is enough that each of the three turns up
  // somewhere among the sixteen.
  for (uint64_t pattern = 0; pattern < 16; ++pattern) {
    const Files left = cut_after(scratch.str(), before, step, {W::Scattered, N::Keep, pattern});
    if (left.at("A.DBF") == "new" && left.at("B.DBF") == "b") seen.insert("A's write kept, B's lost");
    if (left.at("A.DBF") == "a" && left.at("B.DBF") == "new") seen.insert("B's write kept, A's lost");
    const std::string& c = left.at("C.DBF");
    // The first sector still holds dots while one of the other two does not. A cut that only
    // shortened writes from the end could never leave this.
    if (c.substr(0, 512) == std::string(512, '.') && c.substr(512) != std::string(2 * 512, '.'))
      seen.insert("a later sector of C kept, its first lost");
    // Looks at offsets 0, 512 and 1024: each block must be all old or all new.
    for (size_t at = 0; at < c.size(); at += 512)
      EXPECT_TRUE(c.substr(at, 512) == std::string(512, '.') || c.substr(at, 512) == std::string(512, 'n'))
          << "a sector is kept whole or not at all";
  }
  EXPECT_EQ(seen, (std::set<std::string>{"A's write kept, B's lost", "B's write kept, A's lost",
                                         "a later sector of C kept, its first lost"}));
}

}  // namespace
}  // namespace lr
