#include "platform/table/transaction.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "platform/core/error.h"
#include "platform/table/journal.h"
#include "platform/table/ntx_order.h"
#include "platform/table/workarea.h"
#include "support/session.h"
#include "table_files.h"

namespace lr {
namespace {

using test::file_bytes;
using test::TempDir;
using test::write_bytes;

const Date kToday = *Date::from_ymd(2026, 12, 22);

const std::vector<FieldDef> kFields = {
    {"NAME", FieldType::Character, 12},
    {"NO", FieldType::Numeric, 5},
    {"NOTE", FieldType::Memo, 10},
};

using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const std::string& dir) {
  Snapshot s;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    s[e.path().filename().string()] = file_bytes(e.path().string());
  return s;
}

std::string describe(const Snapshot& s) {
  std::string out;
  for (const auto& [n, b] : s) out += n + " (" + std::to_string(b.size()) + " bytes) ";
  return out;
}

ntx::KeySpec name_key() { return {"NAME", 12, 0}; }

class TransactionTest : public ::testing::Test {
 protected:
  TransactionTest() : areas_([] { return kToday; }) {
    install_work_areas(&areas_);
    areas_.set_data_directory(dir_.str());
    areas_.create_table("PEOPLE", kFields);
    WorkArea& a = areas_.use("PEOPLE");
    attach(a);
    for (int i = 1; i <= 40; ++i) add(a, "Name" + std::to_string(100 - i), i, i % 3 ? "" : "memo " + std::to_string(i));
    areas_.close_all();
    WriteFaults::reset();
  }
  ~TransactionTest() override {
    WriteFaults::reset();
    areas_.close_all();
    install_work_areas(nullptr);
  }

  static void add(WorkArea& a, const std::string& name, int no, const std::string& note) {
    a.append_blank();
    a.set_str("NAME", name);
    a.set_num("NO", no);
    if (!note.empty()) a.set_str("NOTE", note);
  }
  void attach(WorkArea& a) {
    const std::string path = areas_.path_of("PEOPLE.NTX", "");
    OpenedIndex o = open_or_build_index(path, "PEOPLE.NTX", name_key(), a.rec_count(), [&] {
      ntx::ItemList items(12);
      for (const auto& [k, r] : a.collect_keys([](const Table& t) { return t.str("NAME"); })) items.add(k, r);
      return items;
    });
    a.set_order(a.add_order(std::move(o.order), [](const Table& t) { return t.str("NAME"); }));
  }
  WorkArea& open() {
    WorkArea& a = areas_.use("PEOPLE");
    attach(a);
    return a;
  }
  // One step: three records added, one changed (with a longer memo), one
  // deleted. Everything the table store writes: records, header, memo,
  // index pages.
  static void step(WorkArea& a) {
    add(a, "Zed", 41, std::string(700, 'z'));
    add(a, "Amy", 42, "");
    add(a, "Bob", 43, "short");
    a.go_to(3);
    a.set_str("NAME", "Aaron");
    a.set_str("NOTE", std::string(1200, 'n'));
    a.go_to(7);
    a.set_deleted(true);
  }
  std::string dir() const { return dir_.str(); }

  TempDir dir_;
  WorkAreas areas_;
};

TEST_F(TransactionTest, CommitPutsTheStepOnDiskAndLeavesNoJournal) {
  {
    WorkArea& a = open();
    Transaction t;
    step(a);
    t.commit();
  }
  EXPECT_FALSE(host_file_exists(journal_path(dir())));
  areas_.close_all();
  WorkArea& a = open();
  EXPECT_EQ(a.rec_count(), 43u);
  ASSERT_TRUE(a.seek("Aaron"));
  EXPECT_EQ(a.num("NO"), 3);
  EXPECT_EQ(a.str("NOTE"), std::string(1200, 'n'));
  EXPECT_TRUE(a.seek("Zed"));
  a.go_to(7);
  EXPECT_TRUE(a.deleted());
}

// Leaving the scope without commit: the files are byte for byte as before,
// and the open area shows the old table again, index and memo included.
TEST_F(TransactionTest, LeavingTheScopeRollsBackFilesAndWhatTheOpenAreasSee) {
  const Snapshot before = snapshot(dir());
  WorkArea& a = open();
  a.go_to(3);
  const std::string name3 = a.str("NAME");
  const std::string note3 = a.str("NOTE");
  {
    Transaction t;
    step(a);
    a.go_to(41);
    EXPECT_EQ(a.str("NAME"), std::string("Zed").append(9, ' '));
  }
  EXPECT_EQ(a.rec_count(), 40u);
  a.go_to(3);
  EXPECT_EQ(a.str("NAME"), name3);
  EXPECT_EQ(a.str("NOTE"), note3);
  a.go_to(7);
  EXPECT_FALSE(a.deleted());
  EXPECT_FALSE(a.seek("Zed"));
  EXPECT_FALSE(a.seek("Aaron"));
  int seen = 0;
  for (a.go_top(); !a.eof(); a.skip()) ++seen;
  EXPECT_EQ(seen, 40);
  // The areas go on working after a rollback.
  {
    Transaction t;
    add(a, "Cal", 41, "after");
    t.commit();
  }
  EXPECT_TRUE(a.seek("Cal"));
  areas_.close_all();
  Snapshot after = snapshot(dir());
  EXPECT_NE(after, before);
}

TEST_F(TransactionTest, AnErrorHalfWayChangesNothing) {
  const Snapshot before = snapshot(dir());
  WorkArea& a = open();
  EXPECT_THROW(
      {
        Transaction t;
        step(a);
        a.set_num("NO", 1234567);  // does not fit N 5
        t.commit();
      },
      Failure);
  areas_.close_all();
  EXPECT_EQ(snapshot(dir()), before);
}

TEST_F(TransactionTest, NestedScopesJoinTheOutermost) {
  const Snapshot before = snapshot(dir());
  {
    WorkArea& a = open();
    Transaction outer;
    {
      Transaction inner;
      step(a);
      inner.commit();
    }
    EXPECT_EQ(a.rec_count(), 43u);
    EXPECT_EQ(snapshot(dir()), before) << "an inner commit writes nothing";
  }
  areas_.close_all();
  EXPECT_EQ(snapshot(dir()), before);

  // An inner scope left without commit undoes the whole step at once, and
  // the outer commit says so.
  {
    WorkArea& a = open();
    Transaction outer;
    add(a, "Outer", 41, "");
    { Transaction inner; add(a, "Inner", 42, ""); }
    EXPECT_EQ(a.rec_count(), 40u);
    EXPECT_THROW(outer.commit(), Failure);
  }
  areas_.close_all();
  EXPECT_EQ(snapshot(dir()), before);
}

TEST_F(TransactionTest, ATableClosedAndOpenedAgainInsideTheStepKeepsItsChanges) {
  {
    Transaction t;
    step(open());
    areas_.close_all();
    WorkArea& a = open();
    EXPECT_EQ(a.rec_count(), 43u);
    EXPECT_TRUE(a.seek("Zed"));
    areas_.close_all();
    t.commit();
  }
  WorkArea& a = open();
  EXPECT_EQ(a.rec_count(), 43u);
  EXPECT_TRUE(a.seek("Bob"));
}

TEST_F(TransactionTest, CommitSyncsTheJournalOnceAndEachFileOnce) {
  WorkArea& a = open();
  Transaction t;
  step(a);
  WriteFaults::reset();
  t.commit();
  // The journal once, each of the three files once, the directory once
  // the journal is erased.
  EXPECT_EQ(WriteFaults::syncs(), 1u + 3u + 1u);
}

// The heart of it: a crash at any disk operation of a commit leaves, after
// the next start's recovery, the files of before or of after, byte for byte.
TEST_F(TransactionTest, ACrashAtAnyWriteOfACommitRecoversToBeforeOrAfter) {
  const Snapshot before = snapshot(dir());
  {
    WorkArea& a = open();
    Transaction t;
    step(a);
    t.commit();
  }
  areas_.close_all();
  const Snapshot after = snapshot(dir());
  const uint64_t writes = WriteFaults::count();
  ASSERT_GT(writes, 4u);

  for (uint64_t n = 1; n <= writes + 1; ++n) {
    for (const auto& e : std::filesystem::directory_iterator(dir())) std::filesystem::remove(e.path());
    for (const auto& [name, bytes] : before) write_bytes(dir() + "/" + name, bytes);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      WriteFaults::reset();
      WriteFaults::arm(n, WriteFaults::Action::Exit);
      WorkArea& a = open();
      Transaction t;
      step(a);
      t.commit();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    const bool crashed = WEXITSTATUS(status) == WriteFaults::kExitStatus;
    ASSERT_TRUE(crashed || (n > writes && WEXITSTATUS(status) == 0)) << "at " << n;
    recover_journal(dir());
    const Snapshot now = snapshot(dir());
    EXPECT_TRUE(now == before || now == after) << "crash at operation " << n << ": " << describe(now);
    if (n >= writes) {
      EXPECT_EQ(now, after) << "the journal was gone at " << n;
    }
  }
}

// A disk operation that fails during the commit: the step is undone on disk
// and in memory, and the error reaches the caller.
TEST_F(TransactionTest, AFailedWriteOfACommitLeavesEverythingAsBefore) {
  const Snapshot before = snapshot(dir());
  uint64_t writes = 0;
  {
    WorkArea& a = open();
    Transaction t;
    step(a);
    WriteFaults::reset();
    t.commit();
    writes = WriteFaults::count();
  }
  areas_.close_all();
  const Snapshot after = snapshot(dir());
  for (uint64_t n = 1; n <= writes; ++n) {
    for (const auto& e : std::filesystem::directory_iterator(dir())) std::filesystem::remove(e.path());
    for (const auto& [name, bytes] : before) write_bytes(dir() + "/" + name, bytes);
    WorkArea& a = open();
    bool threw = false;
    {
      Transaction t;
      step(a);
      WriteFaults::reset();
      WriteFaults::arm(n, WriteFaults::Action::Fail);
      try {
        t.commit();
      } catch (const Failure&) {
        threw = true;
      }
    }
    WriteFaults::reset();
    // Only the directory sync after the journal is gone fails late: the
    // step stands.
    const bool committed = n == writes;
    EXPECT_EQ(threw, true) << n;
    EXPECT_EQ(a.rec_count(), committed ? 43u : 40u) << n;
    EXPECT_EQ(a.seek("Zed"), committed) << n;
    areas_.close_all();
    EXPECT_FALSE(host_file_exists(journal_path(dir()))) << n;
    EXPECT_EQ(snapshot(dir()), committed ? after : before) << "failure at operation " << n;
  }
}

TEST_F(TransactionTest, ATornJournalIsErasedAndNothingRolledBack) {
  const Snapshot before = snapshot(dir());
  std::string journal;
  {
    WorkArea& a = open();
    Transaction t;
    step(a);
    WriteFaults::reset();
    WriteFaults::arm(3, WriteFaults::Action::Fail);  // the first table write, after the journal
    EXPECT_THROW(t.commit(), Failure);
  }
  areas_.close_all();
  // Make a whole journal of that step by hand, to cut and damage it.
  {
    WorkArea& a = open();
    Transaction t;
    step(a);
    WriteFaults::reset();
    WriteFaults::arm(3, WriteFaults::Action::Exit);
    const pid_t pid = ::fork();
    if (pid == 0) {
      t.commit();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    WriteFaults::reset();
  }
  areas_.close_all();
  journal = file_bytes(journal_path(dir()));
  ASSERT_TRUE(journal::decode(journal).has_value());
  std::filesystem::remove(journal_path(dir()));
  ASSERT_EQ(snapshot(dir()), before);

  // A table changed by hand stands in for "the commit wrote part of it"; a
  // journal that is not whole must not undo it.
  write_bytes(dir() + "/PEOPLE.DBF", file_bytes(dir() + "/PEOPLE.DBF") + "x");
  const Snapshot changed = snapshot(dir());
  std::string flipped = journal;
  flipped[flipped.size() / 2] ^= 0x40;
  for (const std::string& bad : {journal.substr(0, journal.size() - 1), journal.substr(0, 20), flipped,
                                 std::string()}) {
    write_bytes(journal_path(dir()), bad);
    const Recovery r = recover_journal(dir());
    EXPECT_TRUE(r.torn);
    EXPECT_FALSE(r.rolled_back);
    EXPECT_FALSE(host_file_exists(journal_path(dir())));
    EXPECT_EQ(snapshot(dir()), changed);
  }
  // The whole journal does undo it.
  write_bytes(journal_path(dir()), journal);
  EXPECT_TRUE(recover_journal(dir()).rolled_back);
  EXPECT_EQ(snapshot(dir()), before);
}

// A journal comes with the league's files from anywhere: at start-up it may
// only put back files of its own directory.
TEST(Journal, StartUpRestoresOnlyFilesOfTheJournalsDirectory) {
  TempDir league, elsewhere;
  const std::string outside = elsewhere.str() + "/PRECIOUS.TXT";
  write_bytes(outside, "keep me");
  write_bytes(league.str() + "/T.DBF", "new bytes");
  const std::vector<journal::Entry> entries = {
      {outside, true, 2, {{0, "XX"}}},
      {"../" + elsewhere.path().filename().string() + "/PRECIOUS.TXT", true, 0, {}},
      {"T.DBF", true, 3, {{0, "old"}}},
  };
  write_bytes(journal_path(league.str()), journal::encode(entries));
  EXPECT_TRUE(recover_journal(league.str()).rolled_back);
  EXPECT_EQ(file_bytes(outside), "keep me");
  EXPECT_EQ(file_bytes(league.str() + "/T.DBF"), "old");
}

TEST(Journal, EncodesAndDecodesEntries) {
  std::vector<journal::Entry> in = {
      {"BOWLER.DBF", true, 5000, {{0, "head"}, {4096, std::string(3, '\0')}}},
      {"/elsewhere/X.NTX", false, 0, {}},
  };
  const auto out = journal::decode(journal::encode(in));
  ASSERT_TRUE(out.has_value());
  ASSERT_EQ(out->size(), 2u);
  EXPECT_EQ((*out)[0].path, "BOWLER.DBF");
  EXPECT_EQ((*out)[0].length, 5000u);
  ASSERT_EQ((*out)[0].regions.size(), 2u);
  EXPECT_EQ((*out)[0].regions[1].offset, 4096u);
  EXPECT_EQ((*out)[0].regions[1].bytes, std::string(3, '\0'));
  EXPECT_FALSE((*out)[1].existed);
}

}  // namespace
}  // namespace lr
