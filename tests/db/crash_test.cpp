// The start-up check cut off at each of its disk operations, by a crash, a
// power cut or a failing disk: the next start finishes the league exactly
// as an uninterrupted run makes it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/bowlinit.h"
#include "db/tables.h"
#include "platform/core/error.h"
#include "platform/table/file.h"
#include "platform/table/journal.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "support/console_transcript.h"
#include "support/crash_points.h"
#include "support/session.h"

namespace lr {
namespace {

using test::Files;
using test::restore_files;

size_t test_u16(const std::string& b, size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

class CrashAtStart : public ::testing::Test {
 protected:
  void SetUp() override { s_.tables().set_data_directory(dir()); }
  void TearDown() override { WriteFaults::reset(); }
  std::string dir() const { return dir_.str(); }

  static void start() { BOWLINIT(); }
  void next_start() {
    recover_journal(dir());
    BOWLINIT();
    s_.tables().close_all();
  }
  void close_quietly() {
    try {
      s_.tables().close_all();
    } catch (const Failure&) {
    }
  }
  uint32_t records_in(const std::string& file) {
    WorkArea& a = s_.tables().use(file);
    const uint32_t n = a.rec_count();
    s_.tables().close_all();
    return n;
  }

  // Stops `step` at every one of its disk operations in turn, as a crash,
  // as power cuts and as a failing write, and checks what the next start
  // makes of it. What a crash left, once its journal is recovered, holds
  // each file whole or not at all; a power cut right after the step loses
  // nothing of it.
  void every_stop(const Files& before, const Files& after) {
    restore_files(dir(), before);
    const uint64_t writes = test::count_writes(start);
    s_.tables().close_all();
    ASSERT_EQ(test::difference(after, test::snapshot(dir())), "") << "the step is deterministic";
    ASSERT_GT(writes, 0u);
    for (uint64_t n = 1; n <= writes + 1; ++n) {
      SCOPED_TRACE("stopped at disk operation " + std::to_string(n) + " of " + std::to_string(writes));
      for (const test::Stop& how : test::stops_at(n)) {
        SCOPED_TRACE(how.name());
        restore_files(dir(), before);
        ASSERT_EQ(test::crash_at(n, start, how), n <= writes);
        recover_journal(dir());
        for (const auto& [name, bytes] : test::snapshot(dir())) {
          auto it = after.find(name);
          const bool whole = it != after.end() && it->second == bytes;
          const bool as_before = n <= writes && before.count(name) && before.at(name) == bytes;
          // Work files of an upgrade are settled by the next start; a rules
          // table may still wait for its starting record.
          const bool settled_later = n <= writes && (name.find("$$$$") != std::string::npos ||
                                                     (name == "RULES.DBF" && records_in(name) == 0));
          EXPECT_TRUE(whole || as_before || settled_later) << name << " is half made";
        }
        next_start();
        EXPECT_EQ(test::difference(after, test::snapshot(dir())), "") << "after a crash";
      }
      if (n > writes) break;

      restore_files(dir(), before);
      WriteFaults::reset();
      WriteFaults::arm(n, WriteFaults::Action::Fail);
      try {
        start();
      } catch (const Failure&) {
      }
      WriteFaults::reset();
      close_quietly();
      next_start();
      EXPECT_EQ(test::difference(after, test::snapshot(dir())), "") << "after a failed write";
    }
  }

  test::Session s_;
  test::ConsoleTranscript console_;
  test::ScratchDir dir_;
};

TEST_F(CrashAtStart, FirstRun) {
  const Files before = test::snapshot(dir());
  start();
  s_.tables().close_all();
  const Files after = test::snapshot(dir());
  every_stop(before, after);
}

// A table that a crash cut off while it was made, as earlier versions of
// the program left them on a first run: made again, with a line that says
// so, while no league lives in the directory yet (no table holds a record,
// no rules, no journal). Where one does, the same table is refused.
TEST_F(CrashAtStart, ATableCutOffInsideItsHeaderIsMadeAgain) {
  start();
  s_.tables().close_all();
  const Files league = test::snapshot(dir());
  for (const std::string name : {"TEAM.DBF", "AWARDS.DBF", "RULES.DBF", "SCORES.DBF"}) {
    const size_t header = test_u16(league.at(name), 8);
    for (const size_t keep : {size_t{0}, size_t{5}, size_t{100}, header - 1}) {
      SCOPED_TRACE(name + " cut to " + std::to_string(keep));
      Files cut = league;
      cut[name] = league.at(name).substr(0, keep);
      // The first run stopped before it wrote the starting rules.
      if (name != "RULES.DBF") cut.erase("RULES.DBF");
      restore_files(dir(), cut);
      console_.clear_lines();
      start();
      ASSERT_GE(console_.lines().size(), 2u);
      EXPECT_EQ(console_.lines()[0], name + " is empty or cut short and holds no records");
      s_.tables().close_all();
      EXPECT_EQ(test::difference(league, test::snapshot(dir())), "");

      // With the league's rules there, or a journal, it is a league's
      // table whose records are gone: refused, untouched.
      for (const bool journal : {false, true}) {
        Files in_league = league;
        in_league[name] = cut[name];
        if (journal) in_league[journal::kFileName] = "";
        if (name == "RULES.DBF" && !journal) {
          WorkArea& t = s_.tables().use("TEAM.DBF");
          t.append_blank();
          fill_new_team(t, *Date::from_ymd(1993, 11, 2));
          s_.tables().close_all();
          in_league["TEAM.DBF"] = test::snapshot(dir()).at("TEAM.DBF");
        }
        restore_files(dir(), in_league);
        console_.clear_lines();
        try {
          start();
          ADD_FAILURE() << "started";
        } catch (const Failure& f) {
          EXPECT_EQ(f.error().file, name);
          EXPECT_TRUE(f.error().damaged_table) << f.what();
          EXPECT_NE(f.error().message.find(keep == 0 ? "the file is empty" : "short"), std::string::npos)
              << f.what();
        }
        close_quietly();
        in_league.erase(journal::kFileName);  // a snapshot leaves out a journal holding no step
        EXPECT_EQ(test::difference(in_league, test::snapshot(dir())), "") << "nothing written";
        EXPECT_TRUE(console_.lines().empty()) << console_.lines().front();
      }
    }
  }
  // One that could hold a record is not touched: it is refused instead.
  restore_files(dir(), league);
  {
    WorkArea& t = s_.tables().use("TEAM.DBF");
    for (const char* name : {"Pin Pals", "Alley Cats"}) {
      t.append_blank();
      fill_new_team(t, *Date::from_ymd(1993, 11, 2));
      t.set_str("TNAME", name);
    }
    s_.tables().close_all();
  }
  const std::string teams = test::snapshot(dir()).at("TEAM.DBF");
  const size_t header = test_u16(teams, 8);
  struct Damage {
    const char* what;
    std::string bytes;
  };
  auto with = [&](size_t at, char c) {
    std::string b = teams;
    b[at] = c;
    return b;
  };
  const Damage damaged[] = {
      {"counts records it does not hold", with(4, 9)},
      {"end mark of the field list blanked", with(header - 1, '\0')},
      {"end mark of the field list overwritten", with(header - 1, ' ')},
  };
  for (const Damage& d : damaged) {
    SCOPED_TRACE(d.what);
    Files files = league;
    files["TEAM.DBF"] = d.bytes;
    restore_files(dir(), files);
    console_.clear_lines();
    EXPECT_THROW(start(), Failure);
    close_quietly();
    EXPECT_EQ(test::snapshot(dir()).at("TEAM.DBF"), d.bytes);
    for (const std::string& line : console_.lines()) EXPECT_EQ(line.find("Creating"), std::string::npos) << line;
  }
}

struct OldTable {
  const char* table;
  const std::vector<FieldDef>& (*layout)();
  int fields;
};

TEST_F(CrashAtStart, UpgradeOfEachOldLayout) {
  const OldTable old[] = {
      {"BOWLER", bowler_fields, 22}, {"BOWLER", bowler_fields, 23}, {"TEAM", team_fields, 10},
      {"SCORES", scores_fields, 11}, {"TSCORES", tscores_fields, 10}, {"RULES", rules_fields, 8},
      {"RULES", rules_fields, 13},   {"RULES", rules_fields, 16},
  };
  for (const OldTable& o : old) {
    SCOPED_TRACE(std::string(o.table) + " of " + std::to_string(o.fields) + " fields");
    restore_files(dir(), {});
    start();
    s_.tables().close_all();
    // The table as that version wrote it, with a few records, one deleted.
    const std::string file = std::string(o.table) + ".DBF";
    std::filesystem::remove(dir() + "/" + file);
    s_.tables().create_table(file, first_fields(o.layout(), o.fields));
    WorkArea& a = s_.tables().use(file);
    for (int r = 1; r <= 3; ++r) {
      a.append_blank();
      for (int f = 1; f <= a.field_count(); ++f) {
        const FieldDef& d = a.field(f);
        if (d.type == FieldType::Numeric) a.set_num(f, r * 3 % 9);
        if (d.type == FieldType::Character) a.set_str(f, d.name.substr(0, 1) + std::to_string(r));
        if (d.type == FieldType::Date) a.set_date(f, *Date::from_ymd(1991, 3, r));
      }
      a.set_deleted(r == 2);
    }
    s_.tables().close_all();
    const Files before = test::snapshot(dir());
    start();
    s_.tables().close_all();
    const Files after = test::snapshot(dir());
    ASSERT_NE(before.at(file), after.at(file));
    every_stop(before, after);
  }
}

}  // namespace
}  // namespace lr
