#include "platform/table/transaction.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include "platform/core/error.h"
#include "platform/table/directory_lock.h"
#include "platform/table/file.h"
#include "platform/table/file_swap.h"
#include "platform/table/journal.h"
#include "platform/table/ntx_order.h"
#include "platform/table/recovery.h"
#include "platform/table/redo_log.h"
#include "platform/table/whole_file.h"
#include "platform/table/workarea.h"
#include "support/earlier_journal.h"
#include "support/session.h"
#include "support/crash_points.h"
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

// The files as the crash tests see them: a voided or torn journal is no
// journal (support/crash_points.h).
Snapshot snapshot(const std::string& dir) { return test::snapshot(dir); }

std::string describe(const Snapshot& s) {
  std::string out;
  for (const auto& [n, b] : s) out += n + " (" + std::to_string(b.size()) + " bytes) ";
  return out;
}

ntx::KeySpec name_key() { return {"NAME", 12, 0}; }

class TransactionTest : public ::testing::Test {
 public:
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
    OpenedIndex o = open_or_build_index(path, "PEOPLE.NTX", a.table().host_path(), name_key(), a.rec_count(), [&](ntx::KeySorter& items) {
      for (const auto& [k, r] : a.collect_keys([](const Table& t) { return t.str("NAME"); })) items.add(k, r);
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

TEST_F(TransactionTest, CommitPutsTheStepOnDiskInTheLogUntilACheckpoint) {
  {
    WorkArea& a = open();
    Transaction t;
    step(a);
    t.commit();
  }
  // The log holds the step until a checkpoint has synced the files (the
  // files hold it already: nothing waits); the journal file stays for the
  // next commit, voided.
  EXPECT_EQ(journal::read_log(file_bytes(journal_path(dir()))).size(), 1u);
  EXPECT_FALSE(journal_pending(dir()));
  settle_journal();
  EXPECT_TRUE(journal::read_log(file_bytes(journal_path(dir()))).empty());
  EXPECT_TRUE(host_file_exists(journal_path(dir())));
  EXPECT_FALSE(journal_pending(dir()));
  const Recovery r = recover_journal(dir());
  EXPECT_FALSE(r.redone || r.rolled_back || r.torn);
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

TEST_F(TransactionTest, ACommitSyncsTheLogOnceAndACheckpointEachFileOnce) {
  WorkArea& a = open();
  // The first commit makes the journal and syncs the directory once for it.
  for (const uint64_t made : {1u, 0u}) {
    Transaction t;
    step(a);
    WriteFaults::reset();
    t.commit();
    EXPECT_EQ(WriteFaults::syncs(), made + 1u) << (made ? "first commit" : "later commit");
  }
  // The checkpoint: each of the three files, then the voided log.
  WriteFaults::reset();
  settle_journal();
  EXPECT_EQ(WriteFaults::syncs(), 3u + 1u);
  WriteFaults::reset();
  settle_journal();
  EXPECT_EQ(WriteFaults::syncs(), 0u) << "nothing left to checkpoint";
}

// A log erased by hand while the program runs takes this run's records
// with it: their files are synced, and the next commit starts the log
// again at its beginning, where a start finds it.
TEST_F(TransactionTest, ALogErasedByHandStartsAgainAtItsBeginning) {
  WorkArea& a = open();
  {
    Transaction t;
    add(a, "First", 41, "");
    t.commit();
  }
  ASSERT_TRUE(std::filesystem::remove(journal_path(dir())));
  WriteFaults::reset();
  {
    Transaction t;
    add(a, "Second", 42, "");
    t.commit();
  }
  EXPECT_GE(WriteFaults::syncs(), 3u + 1u) << "the first commit's files, then the new log";
  const auto log = journal::read_log(file_bytes(journal_path(dir())));
  ASSERT_EQ(log.size(), 1u);
}

// A record overwrites zeros the log already holds, so its sync carries no
// change of the file's size: the log grows a whole step at a time.
TEST_F(TransactionTest, TheLogGrowsInWholeStepsOfZerosNotRecordByRecord) {
  WorkArea& a = open();
  std::vector<uint64_t> sizes;
  for (int i = 0; i < 3; ++i) {
    Transaction t;
    add(a, "Grow" + std::to_string(i), 60 + i, "");
    t.commit();
    sizes.push_back(std::filesystem::file_size(journal_path(dir())));
  }
  EXPECT_EQ(sizes[0] % (uint64_t{1} << 20), 0u);
  EXPECT_EQ(sizes[1], sizes[0]);
  EXPECT_EQ(sizes[2], sizes[0]);
  EXPECT_EQ(journal::read_log(file_bytes(journal_path(dir()))).size(), 3u);
}

bool is_journal(const WriteFaults::Done& d) {
  return std::filesystem::path(d.path).filename() == journal::kFileName;
}

// A journal whose name a power cut could take away cannot be there: before
// the first byte of a table is written the directory has been synced since
// the journal was made, and the journal itself synced.
TEST_F(TransactionTest, TheJournalsNameIsOnDiskBeforeAnyTableIsWritten) {
  if (!std::filesystem::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc/self/fd to name the files";
  using Op = WriteFaults::Op;
  struct Case {
    const char* what;
    std::function<void(const std::string& journal)> setup;
    bool made;
  };
  const std::vector<Case> cases = {
      {"no journal yet", [](const std::string&) {}, true},
      {"a journal an earlier run made",
       [](const std::string& journal) { write_bytes(journal, journal::void_header()); }, false},
      {"the journal erased since this run's last commit",
       [&](const std::string& journal) {
         {
           WorkArea& a = open();
           Transaction t;
           add(a, "Warm", 50, "");
           t.commit();
         }
         areas_.close_all();
         ASSERT_TRUE(std::filesystem::remove(journal));
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    areas_.close_all();
    const TempDir fresh;  // a directory this run has not committed in
    for (const auto& e : std::filesystem::directory_iterator(dir()))
      if (e.path().filename() != journal::kFileName)
        std::filesystem::copy_file(e.path(), fresh.path() / e.path().filename());
    areas_.set_data_directory(fresh.str());
    c.setup(journal_path(fresh.str()));
    WorkArea& a = open();
    Transaction t;
    step(a);
    WriteFaults::reset();
    WriteFaults::record();
    t.commit();
    const auto& done = WriteFaults::recorded();
    auto first = [&](const std::function<bool(const WriteFaults::Done&)>& f) {
      for (size_t i = 0; i < done.size(); ++i)
        if (f(done[i])) return i;
      return done.size();
    };
    const size_t made = first([](const auto& d) { return d.op == Op::Create && is_journal(d); });
    const size_t dir_synced = first([](const auto& d) { return d.op == Op::SyncDirectory; });
    const size_t journal_synced = first([](const auto& d) { return d.op == Op::Sync && is_journal(d); });
    const size_t table_written = first([](const auto& d) {
      return (d.op == Op::Write || d.op == Op::Truncate) && !d.path.empty() && !is_journal(d);
    });
    ASSERT_LT(table_written, done.size());
    EXPECT_EQ(made < done.size(), c.made);
    if (c.made) {
      EXPECT_LT(made, dir_synced);
    }
    EXPECT_LT(dir_synced, table_written);
    EXPECT_LT(journal_synced, table_written);
    WriteFaults::reset();
    areas_.close_all();
    areas_.set_data_directory(dir());
  }
}

// What a longer step's journal leaves once voided: were any of it taken
// for part of a later journal, the rollback would write it into the table.
std::string stale_journal() {
  const journal::Entry e{"PEOPLE.DBF", true, 7, {{0, std::string(100000, 'Q')}}};
  const std::string v = journal::void_header();
  return v + test::earlier_journal({e}).substr(v.size());
}

// The heart of it: a crash at any disk operation of a commit leaves, after
// the next start's recovery, the files of before or of after, byte for byte,
// whether the journal is made by the commit or written over a longer one.
TEST_F(TransactionTest, ACrashAtAnyWriteOfACommitRecoversToBeforeOrAfter) {
  const Snapshot before = snapshot(dir());
  for (const bool stale : {false, true}) {
    SCOPED_TRACE(stale ? "over a longer voided journal" : "no journal before");
    // Every run starts from the files of before, after a start-up's recovery.
    auto set_up = [&] {
      areas_.close_all();
      for (const auto& e : std::filesystem::directory_iterator(dir())) std::filesystem::remove(e.path());
      for (const auto& [name, bytes] : before) write_bytes(dir() + "/" + name, bytes);
      if (stale) write_bytes(journal_path(dir()), stale_journal());
      EXPECT_FALSE(recover_journal(dir()).rolled_back);
    };
    set_up();
    WriteFaults::reset();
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
      for (const test::Stop& how : test::stops_at(n)) {
        SCOPED_TRACE(how.name());
        set_up();
        ASSERT_EQ(test::crash_at(n,
                                 [&] {
                                   WorkArea& a = open();
                                   Transaction t;
                                   step(a);
                                   t.commit();
                                 },
                                 how),
                  n <= writes)
            << "at " << n;
        recover_journal(dir());
        const Snapshot now = snapshot(dir());
        EXPECT_TRUE(now == before || now == after) << "stopped at operation " << n << ": " << describe(now);
        if (n >= writes) {
          EXPECT_EQ(now, after) << "the commit's record was not on disk at " << n;
        }
      }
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
    EXPECT_TRUE(threw) << n;
    EXPECT_EQ(a.rec_count(), 40u) << n;
    EXPECT_FALSE(a.seek("Zed")) << n;
    areas_.close_all();
    EXPECT_FALSE(journal_pending(dir())) << "the step's record voided at " << n;
    EXPECT_EQ(snapshot(dir()), before) << "failure at operation " << n;
  }
}

// A commit whose file writes fail half-way is undone; a crash at any disk
// operation of that undo still leaves, after the next start, the files of
// before or of after.
TEST_F(TransactionTest, ACrashWhileAFailedCommitIsUndoneRecoversToBeforeOrAfter) {
  const Snapshot before = snapshot(dir());
  {
    WorkArea& a = open();
    Transaction t;
    add(a, "Warm", 41, "");  // the log holds a record before the failing one
    t.commit();
  }
  areas_.close_all();
  const Snapshot warm = snapshot(dir());
  auto set_up = [&] {
    areas_.close_all();
    test::restore_files(dir(), before);
    recover_journal(dir());
    WorkArea& a = open();
    Transaction t;
    add(a, "Warm", 41, "");
    t.commit();
  };
  set_up();
  WriteFaults::reset();
  {
    WorkArea& a = *areas_.find("PEOPLE");
    Transaction t;
    step(a);
    t.commit();
  }
  const uint64_t writes = WriteFaults::count();
  WriteFaults::reset();
  areas_.close_all();
  const Snapshot after = snapshot(dir());
  for (uint64_t n = 3; n <= writes; ++n) {  // a table write or sync fails
    for (uint64_t m = 1;; ++m) {           // and the undo stops at its mth operation
      bool finished = false;
      for (const test::Stop& how : test::stops_at(n + m)) {
        SCOPED_TRACE("failed at " + std::to_string(n) + ", stopped " + std::to_string(m) + " later: " + how.name());
        set_up();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
          WorkArea& a = *areas_.find("PEOPLE");
          Transaction t;
          step(a);
          test::arm_stop(n, how);  // from here the writes of the step and its undo are followed
          WriteFaults::arm(n, WriteFaults::Action::Fail);
          set_error_handler([m, how](const Error& e) -> ErrorAction {
            const uint64_t at = WriteFaults::count() + m;
            if (how.power_cut)
              WriteFaults::arm(at, WriteFaults::Action::PowerCut, how.survival);
            else
              WriteFaults::arm(at, WriteFaults::Action::Exit);
            throw Failure(e);
          });
          try {
            t.commit();
          } catch (...) {
          }
          test::step_done(how);
          ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        const bool stopped = WEXITSTATUS(status) == WriteFaults::kExitStatus;
        areas_.close_all();
        recover_journal(dir());
        const Snapshot now = snapshot(dir());
        EXPECT_TRUE(now == warm || now == after) << describe(now);
        if (!stopped) {
          EXPECT_EQ(now, warm) << "undone";
          finished = true;
        }
      }
      if (finished) break;
    }
  }
}

// The log of a commit that a crash cut off right after its record was
// synced, before any table was written; with the files of before and of
// after.
struct CutOff {
  Snapshot before, after;
  std::string log;
};

CutOff cut_off_after_the_record(TransactionTest& t) {
  CutOff c;
  c.before = snapshot(t.dir());
  uint64_t writes = 0;
  {
    WorkArea& a = t.open();
    Transaction x;
    TransactionTest::step(a);
    WriteFaults::reset();
    WriteFaults::record();
    x.commit();
    const auto& done = WriteFaults::recorded();
    // The first write that is not the journal's.
    while (writes < done.size() && !(done[writes].op == WriteFaults::Op::Write &&
                                     std::filesystem::path(done[writes].path).filename() != journal::kFileName))
      ++writes;
    WriteFaults::reset();
  }
  t.areas_.close_all();
  c.after = snapshot(t.dir());
  test::restore_files(t.dir(), c.before);
  recover_journal(t.dir());  // as a start would: this run's log is gone with the files
  {
    WorkArea& a = t.open();
    Transaction x;
    TransactionTest::step(a);
    WriteFaults::reset();
    WriteFaults::arm(writes + 1, WriteFaults::Action::Exit);
    const pid_t pid = ::fork();
    if (pid == 0) {
      x.commit();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == WriteFaults::kExitStatus);
    WriteFaults::reset();
  }
  t.areas_.close_all();
  c.log = file_bytes(journal_path(t.dir()));
  // The record alone, without the zeros the log grows by.
  c.log.erase(c.log.find_last_not_of('\0') + 1);
  EXPECT_EQ(journal::read_log(c.log).size(), 1u);
  return c;
}

// A step whose record reached the disk is finished at the next start,
// whatever a power cut left of its files: none of them written, all of
// them, or any bytes of them lost.
TEST_F(TransactionTest, AStepWhoseRecordIsOnDiskIsFinishedAtTheNextStart) {
  const CutOff c = cut_off_after_the_record(*this);
  ASSERT_EQ(snapshot(dir()), c.before) << "no table was written";
  const std::string dbf = dir() + "/PEOPLE.DBF";
  const std::string dbt = dir() + "/PEOPLE.DBT";
  struct Case {
    const char* what;
    const Snapshot* files;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"no file written", &c.before, [] {}},
      {"every file written", &c.after, [] {}},
      {"a byte the commit wrote lost",
       &c.after,
       [&] {
         std::string b = file_bytes(dbf);
         b[4] = c.before.at("PEOPLE.DBF")[4];  // the record count of before
         write_bytes(dbf, b);
       }},

      {"the memo shorter than the commit left it",
       &c.after,
       [&] {
         const std::string b = file_bytes(dbt);
         write_bytes(dbt, b.substr(0, b.size() - 1));
       }},
      {"the index gone", &c.before, [&] { std::filesystem::remove(dir() + "/PEOPLE.NTX"); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    test::restore_files(dir(), *k.files);
    k.change();
    write_bytes(journal_path(dir()), c.log);
    EXPECT_EQ(journal_pending(dir()), std::string(k.what) != "every file written");
    const Recovery r = recover_journal(dir());
    EXPECT_TRUE(r.redone);
    EXPECT_FALSE(r.rolled_back);
    EXPECT_FALSE(journal_pending(dir())) << "voided";
    Snapshot want = c.after;
    if (std::string(k.what) == "the index gone") want.erase("PEOPLE.NTX");  // erased by hand: left gone
    EXPECT_EQ(snapshot(dir()), want);
  }
}

// A record of the log that does not read whole (its sum disagrees): torn by
// a power cut while it was written, or damaged since. Where nothing shows
// which, the start ignores it, as it must a torn one; the check and the
// repair say it was torn or damaged and its step not made, and the repair
// keeps the journal as LANEROLL.BAD. Where the evidence shows it was whole
// once (the files hold what it wrote past their ends, or whole records of
// the log follow it), the start says so and keeps the journal too. Nothing
// the files hold is undone, and nothing is written past the record.
TEST_F(TransactionTest, ARecordThatDoesNotReadWholeIsToldAndNeverUndoesWhatTheFilesHold) {
  const CutOff c = cut_off_after_the_record(*this);
  std::string flipped = c.log;
  for (size_t i : {size_t{3}, size_t{4}, size_t{5}}) flipped[flipped.size() / 2 + i * 7] ^= static_cast<char>(1 << i);
  // A second whole record after it (a file the next step made).
  const uint64_t generation = test::u64(c.log, 8);
  journal::Change made;
  made.path = "OTHER.DAT";
  made.made = true;
  made.length = 3;
  made.pieces.push_back({0, "abc"});
  made.seen = journal::Seen{};
  const std::string followed = flipped + journal::encode_record({made}, generation, 1);
  const std::string torn_words = "the journal's last record is torn or damaged, and its step was not made";
  struct Case {
    const char* what;
    const Snapshot* files;
    std::string log;
    const char* evidence;  // nullptr: nothing shows it was whole
  };
  const std::vector<Case> cases = {
      {"three bits flipped, the step not made", &c.before, flipped, nullptr},
      {"cut short, the step not made", &c.before, c.log.substr(0, c.log.size() / 3), nullptr},
      {"three bits flipped, the files holding the step", &c.after, flipped, "the tables already hold what it wrote"},
      {"three bits flipped, a whole record after it", &c.before, followed, "whole records of the journal follow it"},
  };
  for (const Case& k : cases) {
    for (const bool repair : {false, true}) {
      SCOPED_TRACE(std::string(k.what) + (repair ? ", repaired" : ", at start"));
      test::restore_files(dir(), *k.files);
      write_bytes(journal_path(dir()), k.log);
      const FoundJournal found = find_journal(dir());
      ASSERT_TRUE(found.unread);
      EXPECT_EQ(found.unread->number, 0u);
      EXPECT_EQ(found.damaged, k.evidence != nullptr);
      const std::string words = journal_trouble(found);
      if (k.evidence) {
        EXPECT_EQ(words, std::string("a record of the journal is damaged (") + k.evidence +
                             "): its step cannot be read, and it and the steps after it are not written again");
      } else {
        EXPECT_EQ(words, torn_words);
      }
      const Recovery r = recover_journal(dir(), repair);
      EXPECT_FALSE(r.redone || r.rolled_back) << "nothing written past the record";
      Snapshot want = *k.files;
      if (k.evidence || repair) {
        EXPECT_EQ(r.not_written, words);
        EXPECT_EQ(r.kept_as, "LANEROLL.BAD");
        EXPECT_EQ(journal_kept_line(r), "LANEROLL.JNL: " + words + "; the journal is kept as LANEROLL.BAD");
        want["LANEROLL.BAD"] = k.log;
        EXPECT_EQ(journal_trouble(find_journal(dir())), "") << "voided once kept";
      } else {
        EXPECT_EQ(r.not_written, "") << "a torn record is no news at start";
        EXPECT_EQ(file_bytes(journal_path(dir())), k.log) << "left as it was";
      }
      EXPECT_EQ(snapshot(dir()), want) << "the files as they were: nothing undone, nothing written";
      std::filesystem::remove(dir() + "/LANEROLL.BAD");
    }
  }
}

// A step's record is written again only over the files it was written
// against: the same file (not another put in its place), at a length the
// log's steps leave it (not one another program, or a second copy reaching
// the files through links, has written since). Such a record is reported,
// kept with the journal as LANEROLL.BAD, and neither it nor the records
// after it are written; the files stay as they are.
TEST_F(TransactionTest, AStepIsNotWrittenAgainOverAFileThatIsNoLongerTheOneItWasWrittenAgainst) {
  const CutOff c = cut_off_after_the_record(*this);
  const std::string dbf = dir() + "/PEOPLE.DBF";
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* why;  // nullptr: written again
  };
  const std::vector<Case> cases = {
      {"another program appended to the table", [&] { write_bytes(dbf, file_bytes(dbf) + "more"); },
       "it is longer than any step of the journal leaves it"},
      {"another program cut the table", [&] { write_bytes(dbf, file_bytes(dbf).substr(0, 100)); },
       "it is shorter than any step of the journal leaves it"},
      {"the same file, as the step left it", [] {}, nullptr},
      // Last: the file the record saw is gone from here on.
      {"another file put in its place",
       [&] {
         // Written beside it and renamed over it, as a spreadsheet saves.
         write_bytes(dbf + ".new", file_bytes(dbf));
         std::filesystem::rename(dbf + ".new", dbf);
       },
       "another file has taken its place"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    test::restore_files(dir(), c.after);
    k.change();
    const Snapshot changed = snapshot(dir());
    write_bytes(journal_path(dir()), c.log);
    const FoundJournal found = find_journal(dir());
    const Recovery r = recover_journal(dir());
    if (!k.why) {
      EXPECT_FALSE(found.withheld);
      EXPECT_TRUE(r.redone);
      EXPECT_EQ(r.kept_as, "");
      EXPECT_EQ(snapshot(dir()), c.after);
      continue;
    }
    ASSERT_TRUE(found.withheld);
    EXPECT_EQ(found.withheld->number, 0u);
    EXPECT_EQ(found.withheld->file, "PEOPLE.DBF");
    EXPECT_NE(found.withheld->why.find(k.why), std::string::npos) << found.withheld->why;
    EXPECT_EQ(journal_trouble(found).rfind("a step in the journal was written to PEOPLE.DBF, and ", 0), 0u)
        << journal_trouble(found);
    EXPECT_FALSE(r.redone) << "not written again";
    EXPECT_EQ(r.not_written, journal_trouble(found));
    EXPECT_EQ(r.kept_as, "LANEROLL.BAD");
    Snapshot want = changed;
    want["LANEROLL.BAD"] = c.log;
    EXPECT_EQ(snapshot(dir()), want) << "the files as they were, the journal kept";
    EXPECT_FALSE(journal_pending(dir())) << "voided";
    std::filesystem::remove(dir() + "/LANEROLL.BAD");
  }
}

// A log that does not begin with a whole record holds no step: nothing is
// written, and the files stay as they are. The whole one is written, and
// voided by it: a second start leaves what came after alone.
TEST_F(TransactionTest, ALogWithoutAWholeFirstRecordIsIgnored) {
  const CutOff c = cut_off_after_the_record(*this);
  // A table changed by hand stands in for "the files hold something else";
  // a log that is not whole must not write over it.
  write_bytes(dir() + "/PEOPLE.DBF", file_bytes(dir() + "/PEOPLE.DBF") + "x");
  const Snapshot changed = snapshot(dir());
  const std::string v = journal::void_header();
  std::string flipped = c.log;
  flipped[flipped.size() / 2] ^= 0x40;
  std::string half_voided = c.log;
  half_voided.replace(0, 4, v.substr(0, 4));
  struct Case {
    const char* what;
    std::string bytes;
    bool torn;
  };
  const std::vector<Case> cases = {
      {"cut by a byte", c.log.substr(0, c.log.size() - 1), true},
      {"cut inside its header", c.log.substr(0, 20), true},
      {"a byte changed", flipped, true},
      {"the void header half written", half_voided, true},
      {"voided", v + c.log.substr(v.size()), false},
      {"empty", "", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    write_bytes(journal_path(dir()), k.bytes);
    EXPECT_FALSE(journal_pending(dir()));
    const Recovery r = recover_journal(dir());
    EXPECT_EQ(r.torn, k.torn);
    EXPECT_FALSE(r.redone || r.rolled_back);
    EXPECT_EQ(file_bytes(journal_path(dir())), k.bytes) << "left as it was";
    EXPECT_EQ(snapshot(dir()), changed);
  }
  write_bytes(journal_path(dir()), c.log);
  EXPECT_TRUE(recover_journal(dir()).redone);
  EXPECT_EQ(snapshot(dir()), c.after);
  write_bytes(dir() + "/PEOPLE.DBF", file_bytes(dir() + "/PEOPLE.DBF") + "x");
  const Snapshot later = snapshot(dir());
  EXPECT_FALSE(recover_journal(dir()).redone);
  EXPECT_EQ(snapshot(dir()), later);
}

// Several commits since the last checkpoint: a power cut may have kept
// none of their table writes, and the start writes them all, in order; a
// start cut off while it does so leaves them to the next one.
TEST_F(TransactionTest, EveryCommitSinceTheCheckpointIsWrittenAgainInOrder) {
  const Snapshot before = snapshot(dir());
  {
    WorkArea& a = open();
    for (int i = 0; i < 3; ++i) {
      Transaction t;
      add(a, "More" + std::to_string(i), 50 + i, std::string(300 * (i + 1), 'm'));
      a.go_to(5);
      a.set_str("NAME", "Step" + std::to_string(i));  // the same record each time: the last one wins
      if (i == 1) a.set_deleted(true);
      t.commit();
    }
  }
  areas_.close_all();
  const Snapshot after = snapshot(dir());
  std::string log = file_bytes(journal_path(dir()));
  log.erase(log.find_last_not_of('\0') + 1);  // the records, without the zeros the log grows by
  ASSERT_EQ(journal::read_log(log).size(), 3u);
  auto power_cut_left = [&] {
    test::restore_files(dir(), before);
    write_bytes(journal_path(dir()), log);
  };
  power_cut_left();
  const uint64_t ops = test::count_writes([&] { EXPECT_TRUE(recover_journal(dir()).redone); });
  EXPECT_EQ(snapshot(dir()), after);
  // That start stopped at any of its own disk operations: the next one
  // finishes the steps, whatever the disk kept of the first one's writes.
  for (uint64_t n = 1; n <= ops + 1; ++n)
    for (const test::Stop& how : test::stops_at(n)) {
      SCOPED_TRACE("the start stopped at its operation " + std::to_string(n) + " of " + std::to_string(ops) + ": " +
                   how.name());
      power_cut_left();
      EXPECT_EQ(test::crash_at(n, [&] { recover_journal(dir()); }, how), n <= ops);
      recover_journal(dir());
      EXPECT_EQ(test::difference(after, snapshot(dir())), "");
    }
  WorkArea& a = open();
  a.go_to(5);
  EXPECT_EQ(a.str("NAME"), std::string("Step2").append(7, ' '));
  EXPECT_TRUE(a.deleted());
  EXPECT_TRUE(a.seek("More2"));
}

// A session whose commits run past the log's checkpoint size: the log is
// checkpointed on the way (it holds only the commits since, and never grows
// far past that size), and a power cut after the last commit loses none of
// them.
TEST_F(TransactionTest, ASessionThatCommitsPastTheCheckpointSizeKeepsEveryStep) {
  const std::string memo(100 * 1024, 'b');  // about that much in each commit's record
  const int steps = static_cast<int>(2 * journal::kCheckpointBytes / memo.size());
  const test::Stop cut{true, {}};
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    test::arm_stop(UINT64_MAX, cut);
    WorkArea& a = open();
    for (int i = 0; i < steps; ++i) {
      Transaction t;
      add(a, "Big" + std::to_string(i), 100 + i, memo);
      t.commit();
    }
    test::step_done(cut);
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string log = file_bytes(journal_path(dir()));
  EXPECT_LE(log.size(), journal::kCheckpointBytes + 2 * journal::kLogGrowth);
  EXPECT_LT(journal::read_log(log).size(), static_cast<size_t>(steps) / 2);
  recover_journal(dir());
  WorkArea& a = open();
  EXPECT_EQ(a.rec_count(), 40u + steps);
  for (int i = 0; i < steps; ++i) {
    a.go_to(41 + i);
    EXPECT_EQ(a.num("NO"), 100 + i);
    EXPECT_EQ(a.str("NOTE"), memo) << i;
  }
}

// A commit whose table writes failed voids its record, and the next commit's
// record goes to the same place under the same number. A power cut in the
// middle of writing that one may keep only its first sector, which matches
// the voided record's when the two steps begin alike: what lies after must
// not make the step that was undone whole again.
TEST_F(TransactionTest, ARecordVoidedAfterAFailedStepStaysVoidUnderTheNextOnesFirstSector) {
  WorkArea& a = open();
  {
    Transaction t;
    add(a, "First", 41, "");
    t.commit();
  }
  const std::string jpath = journal_path(dir());
  const size_t record_at = file_bytes(jpath).find("LRJEND05") + 8;  // the first record's end
  ASSERT_GT(record_at, 8u);
  // The same step twice, but for the memo's text, which lies past the
  // record's first sector.
  auto same_but_memo = [&](char c) { add(a, "Same", 60, std::string(700, c)); };
  {
    Transaction t;
    same_but_memo('u');
    WriteFaults::reset();
    WriteFaults::arm(3, WriteFaults::Action::Fail);  // the record, its sync, then the first table write
    EXPECT_THROW(t.commit(), Failure);
    WriteFaults::reset();
  }
  ASSERT_FALSE(a.seek("Same")) << "the step was undone";
  const std::string undone = file_bytes(jpath);
  const Snapshot files = snapshot(dir());
  {
    Transaction t;
    same_but_memo('k');
    t.commit();
  }
  const std::string next = file_bytes(jpath);
  constexpr size_t kSector = 512;
  const size_t head = journal::void_header().size();
  ASSERT_EQ(next.compare(record_at + head, kSector - head, undone, record_at + head, kSector - head), 0)
      << "the two steps begin alike (their lengths too)";
  ASSERT_NE(next, undone);
  std::string torn = undone;
  torn.replace(record_at, kSector, next, record_at, kSector);
  areas_.close_all();
  settle_journal();
  test::restore_files(dir(), files);
  write_bytes(jpath, torn);
  EXPECT_EQ(journal::read_log(torn).size(), 1u) << "the first step only";
  recover_journal(dir());
  EXPECT_EQ(test::difference(files, snapshot(dir())), "");
}

// A step that could neither be written nor put back stays in the log for
// the next start to finish. Until then nothing else may change its files:
// the next start would write the step over it. (In a child process: the
// run that failed so refuses every later commit, until a recovery of the
// directory has finished the step.)
TEST_F(TransactionTest, TheFilesOfAStepLeftForTheNextStartAreNotChangedMeanwhile) {
  const std::string dbf = dir() + "/PEOPLE.DBF";
  struct Case {
    const char* what;
    std::function<void(File&)> change;
  };
  const std::vector<Case> cases = {
      {"a write outside a transaction", [](File& f) {
         f.write_at(0, "\x03", 1);
         f.flush();
       }},
      {"a cut outside a transaction", [](File& f) { f.truncate(f.size() - 1); }},
  };
  const Snapshot before = snapshot(dir());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::restore_files(dir(), before);
    recover_journal(dir());
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      {
        WorkArea& a = open();
        {
          Transaction t;
          add(a, "Warm", 41, "");
          t.commit();
        }
        settle_journal();  // the log holds the failing step alone
        Transaction t;
        step(a);
        WriteFaults::reset();
        WriteFaults::arm(3, WriteFaults::Action::FailOnward);  // the first table write, and all after it
        try {
          t.commit();
          ::_exit(2);
        } catch (const Failure&) {
        }
        WriteFaults::reset();
      }
      try {
        areas_.close_all();
      } catch (const Failure&) {
      }
      if (journal::read_log(file_bytes(journal_path(dir()))).size() != 1) ::_exit(3);  // not left for the next start
      const std::string held = file_bytes(dbf);
      bool refused = false;
      try {
        File f(dbf, "PEOPLE.DBF", File::Mode::Open);
        c.change(f);
      } catch (const Failure&) {
        refused = true;
      }
      if (!refused) ::_exit(4);
      if (file_bytes(dbf) != held) ::_exit(5);
      // A recovery of the directory finishes the step: the run goes on.
      recover_journal(dir());
      try {
        WorkArea& a = open();
        Transaction t;
        add(a, "After", 99, "");
        t.commit();
        areas_.close_all();
      } catch (const Failure&) {
        ::_exit(6);
      }
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    const char* const why[] = {"",
                               "",
                               "the commit did not fail",
                               "the step's record is not in the log",
                               "the change was not refused",
                               "the file changed",
                               "a commit after the recovery was refused"};
    ASSERT_LT(WEXITSTATUS(status), 7);
    EXPECT_EQ(WEXITSTATUS(status), 0) << why[WEXITSTATUS(status)];
  }
}

// Until a checkpoint the log may be all the disk has of a commit's table
// writes, and a start writes it again over the files. So whatever else
// changes one of those files checkpoints first, and nothing else pays for
// it.
TEST_F(TransactionTest, ACheckpointComesBeforeAFileOfTheLogChangesOtherwise) {
  if (!std::filesystem::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc/self/fd to name the files";
  using Op = WriteFaults::Op;
  const std::string dbf = dir() + "/PEOPLE.DBF";
  struct Case {
    const char* what;
    std::function<void(std::optional<DirectoryLock>& claim)> change;
    bool settles;
  };
  const std::vector<Case> cases = {
      {"a write outside a transaction to a file of the commit",
       [&](auto&) {
         File f(dbf, "PEOPLE.DBF", File::Mode::Open);
         f.write_at(0, "\x03", 1);
         f.flush();
         f.write_at(1, "\x7f", 1);
         f.flush();
       },
       true},
      {"a file of the commit cut outside a transaction",
       [&](auto&) {
         File f(dbf, "PEOPLE.DBF", File::Mode::Open);
         f.truncate(f.size() - 1);
       },
       true},
      {"a file of the commit replaced whole",
       [&](auto&) {
         File f(temporary_name(dbf), "PEOPLE.DBF", File::Mode::Create);
         f.write_at(0, "new", 3);
         f.replace(dbf);
       },
       true},
      {"a swap of whole files",
       [&](auto&) {
         FileSwap swap(dir());
         write_bytes(swap.stage("OTHER.DAT"), "other");
         swap.commit();
       },
       true},
      {"the directory let go of", [](auto& claim) { claim.reset(); }, true},
      {"a write to a file the commit did not touch",
       [&](auto&) {
         File f(dir() + "/OTHER.DAT", "OTHER.DAT", File::Mode::Create);
         f.write_at(0, "x", 1);
         f.flush();
       },
       false},
  };
  // What the journal must be settled before: the files of the commit, and
  // the plan of a swap (its point of no return).
  auto watched = [](const WriteFaults::Done& d) {
    const std::string name = std::filesystem::path(d.path).filename().string();
    return d.op != Op::Sync && d.op != Op::SyncDirectory &&
           (name == "PEOPLE.DBF" || name == "PEOPLE.DBT" || name == "PEOPLE.NTX" || name == kSwapPlanFile);
  };
  const Snapshot before = snapshot(dir());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::restore_files(dir(), before);
    std::vector<WriteFaults::Done> done;
    {
      std::optional<DirectoryLock> claim(std::in_place, dir());
      {
        WorkArea& a = open();
        Transaction t;
        step(a);
        t.commit();
      }
      areas_.close_all();
      WriteFaults::reset();
      WriteFaults::record();
      c.change(claim);
      done = WriteFaults::recorded();
      WriteFaults::reset();
      EXPECT_EQ(journal::read_log(file_bytes(journal_path(dir()))).empty(), c.settles);
    }
    size_t journal_syncs = 0, first_sync = done.size(), first_watched = done.size();
    for (size_t i = 0; i < done.size(); ++i) {
      if (done[i].op == Op::Sync && is_journal(done[i])) {
        ++journal_syncs;
        first_sync = std::min(first_sync, i);
      }
      if (watched(done[i])) first_watched = std::min(first_watched, i);
    }
    EXPECT_EQ(journal_syncs, c.settles ? 1u : 0u);
    if (c.settles) {
      EXPECT_LT(first_sync, done.size());
      EXPECT_LE(first_sync, first_watched);
    }
    EXPECT_FALSE(journal_pending(dir())) << "checkpointed when the directory was let go of";
  }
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
  write_bytes(journal_path(league.str()), test::earlier_journal(entries));
  EXPECT_TRUE(recover_journal(league.str()).rolled_back);
  EXPECT_EQ(file_bytes(outside), "keep me");
  EXPECT_EQ(file_bytes(league.str() + "/T.DBF"), "old");
}

TEST(Journal, EncodesAndDecodesEntries) {
  std::vector<journal::Entry> in = {
      {"BOWLER.DBF", true, 5000, {{0, "head"}, {4096, std::string(3, '\0')}}},
      {"/elsewhere/X.NTX", false, 0, {}},
  };
  const auto out = journal::decode(test::earlier_journal(in));
  ASSERT_TRUE(out.has_value());
  ASSERT_EQ(out->size(), 2u);
  EXPECT_EQ((*out)[0].path, "BOWLER.DBF");
  EXPECT_EQ((*out)[0].length, 5000u);
  ASSERT_EQ((*out)[0].regions.size(), 2u);
  EXPECT_EQ((*out)[0].regions[1].offset, 4096u);
  EXPECT_EQ((*out)[0].regions[1].bytes, std::string(3, '\0'));
  EXPECT_FALSE((*out)[1].existed);
}

// A commit cut off while it wrote its journal over a voided, longer one
// leaves some of its bytes and some of the old, in any order: no mix reads
// as whole; the whole new journal does, whatever follows it.
TEST(Journal, NoMixOfANewJournalAndAnEarlierOnesBytesReadsAsWhole) {
  const journal::Entry old_entry{"T.DBF", true, 9000, {{0, std::string(9000, 'o')}}};
  const journal::Entry new_entry{"T.DBF", true, 5000, {{4096, std::string(904, 'n')}}};
  const std::string v = journal::void_header();
  const std::string old_whole = test::earlier_journal({old_entry}, 1111);
  const std::string voided = v + old_whole.substr(v.size());
  // A later commit of exactly the same size and bytes: only the salt differs.
  const std::string same_size = test::earlier_journal({old_entry}, 2222);
  const std::string newer = test::earlier_journal({new_entry}, 3333);
  ASSERT_EQ(same_size.size(), old_whole.size());
  ASSERT_LT(newer.size() + 600, voided.size());
  // The voided journal with bytes [from, to) of `top` written over it.
  auto over = [&](const std::string& top, size_t from, size_t to) {
    std::string d = voided;
    d.replace(from, to - from, top.substr(from, to - from));
    return d;
  };
  std::string old_page_inside = over(newer, 0, newer.size());
  old_page_inside.replace(v.size() + 100, 512, voided.substr(v.size() + 100, 512));
  struct Case {
    const char* what;
    std::string disk;
  };
  const std::vector<Case> cases = {
      {"the voided journal alone", voided},
      {"only the new header", over(newer, 0, v.size())},
      {"the new journal but its trailer", over(newer, 0, newer.size() - 20)},
      {"the new journal but the end mark", over(newer, 0, newer.size() - 8)},
      {"the new journal but its header", over(newer, v.size(), newer.size())},
      {"the new journal with a page of the old inside", old_page_inside},
      {"a header of the same size over the old body and trailer", over(same_size, 0, v.size())},
      {"the same size but the trailer", over(same_size, 0, same_size.size() - 20)},
      {"the same size under the void header", over(same_size, v.size(), same_size.size())},
      {"the old journal's own header and trailer over a newer body",
       [&] {
         std::string d = old_whole;
         d.replace(v.size(), 904, newer.substr(v.size(), 904));
         return d;
       }()},
  };
  for (const Case& c : cases) EXPECT_FALSE(journal::decode(c.disk).has_value()) << c.what;

  const auto whole = journal::decode(over(newer, 0, newer.size()));
  ASSERT_TRUE(whole.has_value()) << "the whole new journal, the old one's tail after it";
  ASSERT_EQ(whole->size(), 1u);
  EXPECT_EQ((*whole)[0].length, 5000u);
  ASSERT_EQ((*whole)[0].regions.size(), 1u);
  EXPECT_EQ((*whole)[0].regions[0].bytes, std::string(904, 'n'));
  EXPECT_TRUE(test::earlier_journal({new_entry}) != test::earlier_journal({new_entry})) << "each commit its own salt";
}

// A step an earlier version of the program left half-way is still undone,
// whichever undo journal it wrote: a file of its own closed by the CRC and
// the end mark, or the journal written over the last, with or without what
// the commit left.
TEST(Journal, AJournalOfAnEarlierFormatIsStillRolledBack) {
  auto le = [](uint64_t v, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
  };
  const std::string body = le(5, 2) + "T.DBF" + le(1, 1) + le(3, 8) + le(1, 4) + le(0, 8) + le(3, 4) + "old";
  std::string first = "LRJRNL01" + le(1, 4) + le(body.size(), 8) + body;
  first += le(crc32(first), 4) + "LRJEND01";
  std::string second = "LRJRNL02" + le(77, 8) + le(1, 4) + le(body.size(), 8) + body + le(77, 8);
  second += le(crc32(second), 4) + "LRJEND02";
  // The third says what the commit left (flag bit 1): it is rolled back all the same.
  std::string body3 = le(5, 2) + "T.DBF" + le(3, 1) + le(3, 8) + le(1, 4) + le(0, 8) + le(3, 4) + "old";
  body3 += le(9, 8) + le(1, 4) + le(0, 8) + le(9, 8) + le(0x1234, 8);
  std::string third = "LRJRNL03" + le(78, 8) + le(1, 4) + le(body3.size(), 8) + body3 + le(78, 8);
  third += le(crc32(third), 4) + "LRJEND03";
  for (const auto& [what, j, tail_matters] :
       {std::tuple{"first format", first, true}, std::tuple{"second format", second, false},
        std::tuple{"third format", third, false}}) {
    SCOPED_TRACE(what);
    TempDir league;
    write_bytes(league.str() + "/T.DBF", "old");  // what a commit that finished would not leave
    write_bytes(journal_path(league.str()), j + "x");
    EXPECT_EQ(journal_pending(league.str()), !tail_matters) << "the first format's journal was the whole file";
    write_bytes(journal_path(league.str()), j);
    EXPECT_TRUE(journal_pending(league.str()));
    write_bytes(league.str() + "/T.DBF", "new bytes");
    EXPECT_TRUE(recover_journal(league.str()).rolled_back);
    EXPECT_EQ(file_bytes(league.str() + "/T.DBF"), "old");
    EXPECT_FALSE(journal_pending(league.str()));
  }
}

// The chain of records from the start of the file: whole, of the first
// one's generation, numbered from 0. Whatever follows its end is not read.
TEST(RedoLog, TheLogIsTheChainOfWholeRecordsFromTheStart) {
  auto rec = [](const std::string& name, uint64_t gen, uint64_t no) {
    journal::Change c;
    c.path = name;
    c.length = 3;
    c.pieces = {{0, name.substr(0, 3)}};
    return journal::encode_record({c}, gen, no);
  };
  const std::string r0 = rec("AAA", 7, 0), r1 = rec("BBB", 7, 1), r2 = rec("CCC", 7, 2);
  std::string torn1 = r1;
  torn1[torn1.size() / 2] ^= 1;
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> paths;
  };
  const std::vector<Case> cases = {
      {"three records", r0 + r1 + r2, {"AAA", "BBB", "CCC"}},
      {"a torn second record ends it", r0 + torn1 + r2, {"AAA"}},
      {"a record of an earlier generation after it", r0 + rec("OLD", 6, 1), {"AAA"}},
      {"a number out of turn", r0 + r2, {"AAA"}},
      {"a first record numbered 1", r1 + r2, {}},
      {"the void header over the first", journal::void_header() + r0.substr(journal::void_header().size()) + r1, {}},
      {"old bytes after the end", r0 + r1 + r2.substr(0, 40), {"AAA", "BBB"}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> got;
    for (const auto& commit : journal::read_log(c.bytes))
      for (const journal::Change& ch : commit) got.push_back(ch.path);
    EXPECT_EQ(got, c.paths);
  }
  journal::Change full;
  full.path = "X.DBF";
  full.made = true;
  full.cut = 10;
  full.length = 9000;
  full.pieces = {{0, "head"}, {8192, std::string(808, '\0')}};
  const auto back = journal::read_log(journal::encode_record({full}, 1, 0));
  ASSERT_EQ(back.size(), 1u);
  const journal::Change& b = back[0].at(0);
  EXPECT_TRUE(b.made);
  EXPECT_EQ(b.cut, std::optional<uint64_t>(10));
  EXPECT_EQ(b.length, 9000u);
  ASSERT_EQ(b.pieces.size(), 2u);
  EXPECT_EQ(b.pieces[1].offset, 8192u);
  EXPECT_EQ(b.pieces[1].bytes, std::string(808, '\0'));
}

// A log comes with the league's files from anywhere: at start-up it may
// only write files of its own directory.
TEST(RedoLog, StartUpWritesOnlyFilesOfTheLogsDirectory) {
  TempDir league, elsewhere;
  const std::string outside = elsewhere.str() + "/PRECIOUS.TXT";
  write_bytes(outside, "keep me");
  write_bytes(league.str() + "/T.DBF", "old bytes");
  auto change = [](std::string path, bool made) {
    journal::Change c;
    c.path = std::move(path);
    c.made = made;
    c.length = 3;
    c.pieces = {{0, "new"}};
    return c;
  };
  write_bytes(journal_path(league.str()),
              journal::encode_record({change(outside, false),
                                      change("../" + elsewhere.path().filename().string() + "/MADE.TXT", true),
                                      change("T.DBF", false)},
                                     5, 0));
  EXPECT_TRUE(recover_journal(league.str()).redone);
  EXPECT_EQ(file_bytes(outside), "keep me");
  EXPECT_FALSE(host_file_exists(elsewhere.str() + "/MADE.TXT"));
  EXPECT_EQ(file_bytes(league.str() + "/T.DBF"), "new");
}

// One file written and cut in every way a step can: the log's record puts
// it back as the commit left it over the file of before, and a commit whose
// writes fail at any point leaves the file of before.
TEST(RedoLog, WritesAndCutsInOneStepAreWrittenAgainAndUndoneExactly) {
  std::string base(10000, '\0');
  for (size_t i = 0; i < base.size(); ++i) base[i] = static_cast<char>('A' + i % 23);
  auto put = [](File& f, uint64_t at, const std::string& s) { f.write_at(at, s.data(), s.size()); };
  struct Case {
    const char* what;
    std::function<void(File&)> step;
    bool made = false;  // the step makes the file
  };
  const std::vector<Case> cases = {
      {"a write inside", [&](File& f) { put(f, 10, "abc"); }},
      {"a write across a page boundary", [&](File& f) { put(f, 4090, "0123456789"); }},
      {"cut, then written far past the old end", [&](File& f) {
         f.truncate(5);
         put(f, 14000, "x");
       }},
      {"cut, then grown by a cut", [&](File& f) {
         f.truncate(100);
         f.truncate(6000);
       }},
      {"written, cut inside the write, grown, written past", [&](File& f) {
         put(f, 0, std::string(8192, 'w'));
         f.truncate(5000);
         f.truncate(9000);
         put(f, 12000, "z");
       }},
      {"written, then cut below the write", [&](File& f) {
         put(f, 4200, "late");
         f.truncate(4100);
       }},
      {"emptied and written again", [&](File& f) {
         f.truncate(0);
         put(f, 0, "new");
       }},
      {"grown with a gap", [&](File& f) { put(f, 20000, "far"); }},
      {"cut twice, the second lower", [&](File& f) {
         f.truncate(9000);
         put(f, 8000, "mid");
         f.truncate(3000);
         put(f, 3500, "end");
       }},
      {"a file the step makes, written and cut", [&](File& f) {
         put(f, 0, std::string(5000, 'm'));
         f.truncate(2);
         put(f, 4500, "x");
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    set_journal_directory(d.str());
    const std::string path = d.str() + "/T.DAT";
    auto commit = [&] {
      Transaction t;
      File f(path, "T.DAT", c.made ? File::Mode::Create : File::Mode::Open);
      c.step(f);
      t.commit();
    };
    // The file of before: the same file (its inode), written over in
    // place, as a crash leaves it; the one a step makes is gone.
    auto set_before = [&] {
      if (c.made)
        std::filesystem::remove(path);
      else
        write_bytes(path, base);
    };
    set_before();
    commit();
    const std::string after = file_bytes(path);
    ASSERT_NE(after, base);
    const std::string log = file_bytes(journal_path(d.str()));
    set_before();
    write_bytes(journal_path(d.str()), log);
    EXPECT_TRUE(recover_journal(d.str()).redone);
    EXPECT_EQ(file_bytes(path), after) << "written again over the file of before";
    EXPECT_FALSE(recover_journal(d.str()).redone) << "voided";

    set_before();
    WriteFaults::reset();
    commit();
    const uint64_t ops = WriteFaults::count();
    ASSERT_GT(ops, 2u);
    settle_journal();
    for (uint64_t n = 3; n <= ops; ++n) {  // past the record and its sync
      set_before();
      WriteFaults::reset();
      WriteFaults::arm(n, WriteFaults::Action::Fail);
      EXPECT_THROW(commit(), Failure) << n;
      WriteFaults::reset();
      EXPECT_EQ(host_file_exists(path), !c.made) << n;
      if (!c.made) {
        EXPECT_EQ(file_bytes(path), base) << "undone after a failure at " << n;
      }
      EXPECT_TRUE(journal::read_log(file_bytes(journal_path(d.str()))).empty()) << n;
    }
  }
  set_journal_directory("");
}

// The data directory may be given as the working directory ("." or "").
// The log names the league's files by their names alone all the same, so
// that a start after a power cut writes them again.
TEST(RedoLog, ALogInTheWorkingDirectoryNamesItsFilesByName) {
  const std::filesystem::path was = std::filesystem::current_path();
  for (const std::string dir : {".", ""}) {
    SCOPED_TRACE("\"" + dir + "\"");
    TempDir d;
    std::filesystem::current_path(d.path());
    set_journal_directory(dir);
    write_bytes("T.DAT", "before");
    {
      Transaction t;
      File f("T.DAT", "T.DAT", File::Mode::Open);
      f.write_at(0, "AFTER!", 6);
      t.commit();
    }
    const std::string log = file_bytes(journal_path(dir));
    write_bytes("T.DAT", "before");  // the table write lost, the log kept
    write_bytes(journal_path(dir), log);
    EXPECT_TRUE(recover_journal(dir).redone);
    EXPECT_EQ(file_bytes("T.DAT"), "AFTER!");
    std::filesystem::current_path(was);
  }
  set_journal_directory("");
}

// A start writes again only files of the log's own directory, so a file
// elsewhere that a step writes is on disk when the commit returns, as the
// step is; the league's own files wait for the checkpoint.
TEST(RedoLog, AFileOutsideTheLogsDirectoryIsSyncedByItsCommit) {
  if (!std::filesystem::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc/self/fd to name the files";
  TempDir league, elsewhere;
  set_journal_directory(league.str());
  const std::string inside = league.str() + "/T.DAT", outside = elsewhere.str() + "/O.DAT";
  for (const std::string& p : {inside, outside}) write_bytes(p, "before");
  WriteFaults::reset();
  WriteFaults::record();
  {
    Transaction t;
    File in(inside, "T.DAT", File::Mode::Open), out(outside, "O.DAT", File::Mode::Open);
    in.write_at(0, "inside", 6);
    out.write_at(0, "beyond", 6);
    t.commit();
  }
  std::map<std::string, int> syncs;
  for (const WriteFaults::Done& d : WriteFaults::recorded())
    if (d.op == WriteFaults::Op::Sync) ++syncs[std::filesystem::path(d.path).filename().string()];
  WriteFaults::reset();
  EXPECT_EQ(syncs["O.DAT"], 1);
  EXPECT_EQ(syncs["T.DAT"], 0);
  EXPECT_EQ(file_bytes(outside), "beyond");
  settle_journal();

  // A file the step makes there has its name on the disk too: the power
  // goes right after the commit.
  const std::string made = elsewhere.str() + "/N.DAT";
  const bool cut = test::crash_at(UINT64_MAX, [&] {
    Transaction t;
    File n(made, "N.DAT", File::Mode::Create);
    n.write_at(0, "new", 3);
    t.commit();
  }, test::Stop{true});
  EXPECT_FALSE(cut) << "the step finished";
  EXPECT_EQ(file_bytes(made), "new");
  set_journal_directory("");
}

// A file a step made may be there after a power cut while its name is not
// yet on disk: a start that writes the step again syncs the directory
// before it voids the log, whether it made the file again or found it.
TEST(RedoLog, AStartSyncsTheNameOfAFileTheStepMadeBeforeTheLogIsVoided) {
  if (!std::filesystem::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc/self/fd to name the files";
  for (const bool there : {false, true}) {
    SCOPED_TRACE(there ? "the file found" : "the file made again");
    TempDir league;
    journal::Change c;
    c.path = "NEW.DBF";
    c.made = true;
    c.length = 3;
    c.pieces = {{0, "new"}};
    if (there) write_bytes(league.str() + "/NEW.DBF", "");
    write_bytes(journal_path(league.str()), journal::encode_record({c}, 9, 0));
    WriteFaults::reset();
    WriteFaults::record();
    EXPECT_TRUE(recover_journal(league.str()).redone);
    const auto done = WriteFaults::recorded();
    WriteFaults::reset();
    size_t synced = done.size(), voided = done.size();
    for (size_t i = 0; i < done.size(); ++i) {
      if (done[i].op == WriteFaults::Op::SyncDirectory) synced = std::min(synced, i);
      if (done[i].op == WriteFaults::Op::Write && is_journal(done[i])) voided = std::min(voided, i);
    }
    EXPECT_LT(voided, done.size());
    EXPECT_LT(synced, voided);
    EXPECT_EQ(file_bytes(league.str() + "/NEW.DBF"), "new");
  }
}

// Writing a log again puts each file as its commits, in order, left it.
TEST(RedoLog, WritingTheCommitsAgainLeavesEachFileAsTheLastOneLeftIt) {
  auto change = [](std::string path, std::optional<uint64_t> cut, std::vector<journal::Piece> pieces, uint64_t length,
                   bool made = false) {
    journal::Change c;
    c.path = std::move(path);
    c.made = made;
    c.cut = cut;
    c.length = length;
    c.pieces = std::move(pieces);
    return c;
  };
  struct Case {
    const char* what;
    std::optional<std::string> file;  // before; nullopt: not there
    std::vector<std::vector<journal::Change>> commits;
    std::optional<std::string> want;
  };
  const std::vector<Case> cases = {
      {"pieces and the length", "0123456789", {{change("T.DAT", {}, {{2, "ab"}}, 12)}},
       std::string("01ab456789") + std::string(2, '\0')},
      {"cut, then written past the cut", "0123456789", {{change("T.DAT", 2, {{5, "ab"}}, 8)}},
       std::string("01\0\0\0ab\0", 8)},
      {"the later commit wins", "0123456789",
       {{change("T.DAT", {}, {{0, "AAAA"}}, 10)}, {change("T.DAT", {}, {{2, "BB"}}, 10)}}, "AABB456789"},
      {"cut by the later commit", "0123456789",
       {{change("T.DAT", {}, {{8, "XY"}}, 10)}, {change("T.DAT", 4, {}, 6)}}, std::string("0123\0\0", 6)},
      {"a file the commit made, gone", std::nullopt, {{change("T.DAT", {}, {{0, "new"}}, 3, true)}}, "new"},
      {"a file erased by hand since", std::nullopt, {{change("T.DAT", {}, {{0, "new"}}, 3)}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.str() + "/T.DAT";
    if (c.file) write_bytes(path, *c.file);
    for (int twice = 0; twice < 2; ++twice) {
      std::string failed;
      ASSERT_EQ(journal::redo(c.commits, dir.str(), &failed, true), 0) << failed;
      EXPECT_EQ(host_file_exists(path), c.want.has_value());
      if (c.want) {
        EXPECT_EQ(file_bytes(path), *c.want) << (twice ? "written again" : "written");
      }
    }
  }
}

}  // namespace
}  // namespace lr
