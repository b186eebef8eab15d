// One judgement of a damaged league. For each damaged file of a table of
// cases (each of the six tables, the help table's memo, both indexes: cut
// at each boundary of their structure, a header length one byte off, a
// damaged field name, a byte flipped in a record), --check, the start of
// the program, --publish and --repair agree: what the check reports as
// damage the start and --publish refuse naming the repair (an index it
// builds again, a help table it tells of and does without, and --publish
// writes the site, which reads neither), and the repair mends, keeping
// every record the damage left whole; what the check passes, the start
// takes as it is, --publish publishes and the repair leaves alone.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command_output.h"
#include "db/bowlinit.h"
#include "db/league_stamp.h"
#include "db/tables.h"
#include "helptext/help_table.h"
#include "league_support/league_builder.h"
#include "platform/table/transaction.h"
#include "shell/laneroll.h"
#include "support/console_transcript.h"
#include "support/crash_points.h"
#include "support/session.h"

namespace lr {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

std::string bytes_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

Files files_in(const fs::path& dir) {
  Files out;
  for (const auto& e : fs::directory_iterator(dir)) out[e.path().filename().string()] = bytes_of(e.path());
  return out;
}


uint32_t u16(const std::string& b, size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
uint32_t u32(const std::string& b, size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }
void put16(std::string& b, size_t at, uint32_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

// What the start makes of a damaged file.
enum class AtStart {
  Takes,     // the check finds nothing: the start goes on, the repair has nothing to do
  Refuses,   // damage: the start's alert names the repair, and nothing is written
  Rebuilds,  // a damaged index: the start builds it again, saying so
  Tells,     // a damaged help table, a journal's damaged record: the start tells of it and goes on
  Ignores,   // a journal's torn last record: the start leaves it be (a power cut tears one so); the
             // check reports it, the repair keeps the journal
  Finishes,  // a journal's whole steps the tables do not hold yet: the start writes them silently
};

struct Case {
  std::string what;
  std::string file;
  std::function<void(std::string&)> damage;
  AtStart start;
  std::string finding;  // part of the check's line for the file
  // For a table: how many of its records the repair keeps, and one of them
  // whose damaged value it blanks (0: none); -1 keeps every record whole.
  int kept = -1;
  int blanked = 0;
  // The file the check and the repair name, when not the damaged one (the
  // help table for its memo).
  std::string named{};
  const std::string& reported() const { return named.empty() ? file : named; }
  // The league the case damages (the test's own when null), and what its
  // files hold after the repair (the league damaged, but for the damaged
  // file, when null).
  const Files* league = nullptr;
  const Files* repaired = nullptr;
  // What a start that tells says.
  std::string told = "The Help Database cannot be read.";
};

struct Start {
  int status = -1;
  std::string lines;  // the console lines of a start that went on
  std::string err;    // what the program wrote to standard error
};

std::string read_all(int fd) {
  std::string s;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<size_t>(n));
  ::close(fd);
  return s;
}

// The offset in a record of the first byte of a field (its 1-based number)
// and of its last.
size_t field_start(const std::vector<FieldDef>& fields, int number) {
  size_t at = 1;
  for (int i = 1; i < number; ++i) at += static_cast<size_t>(fields[i - 1].width);
  return at;
}
size_t field_end(const std::vector<FieldDef>& fields, int number) {
  return field_start(fields, number) + static_cast<size_t>(fields[number - 1].width) - 1;
}

class DamageJudgement : public ::testing::Test {
 protected:
  void SetUp() override {
    WorkAreas& a = s_.tables();
    a.set_data_directory(dir_.str());
    BOWLINIT();
    for (const char* t : {"BOWLER", "TEAM", "SCORES", "TSCORES", "AWARDS"}) a.use(t);
    test::LeagueBuilder league(a, *Date::from_ymd(2026, 9, 1));
    league.teams(2);
    for (int m = 1; m <= 6; ++m)
      league.member({.name = "Member " + std::to_string(m), .team = double(1 + (m - 1) / 3),
                     .position = double(1 + (m - 1) % 3), .average = 140.5 + m, .games = 9});
    const Date night = *Date::from_ymd(2026, 10, 6);
    for (int m = 1; m <= 6; ++m)
      league.score({.date = night, .member = double(m), .team = double(1 + (m - 1) / 3),
                    .games = {140.0 + m, 150.0 + m, 160.0 + m}, .handicap = 20, .position = double(1 + (m - 1) % 3)});
    for (int t = 1; t <= 2; ++t)
      league.team_night(test::as_posted({.date = night, .team = double(t), .totals = {450, 480, 510}, .handicap = 60}));
    league.award({.member = 2, .text = "Member 2's first award"});
    league.award({.member = 5, .text = "Member 5's first award"});
    WorkArea& rules = a.use("RULES");
    rules.go_top();
    rules.set_str("LNAME", "Tuesday Trios");
    a.close_all();
    // The indexes as the start builds them, over the seeded records.
    fs::remove(dir_.path() / "SCORESD.NTX");
    fs::remove(dir_.path() / "TSCORESD.NTX");
    BOWLINIT();
    write_help_table(a, {{.proc = "LANEROLL", .var = "-", .row = 6, .col = 12, .width = 30, .lines = 3,
                          .text = "Choose a function."},
                         {.proc = "BOWLMEMA", .var = "-", .row = 6, .col = 12, .width = 30, .lines = 3,
                          .text = "Add a member."}});
    a.close_all();
    settle_journal();
    // As a run of the program leaves the league.
    stamp_league(dir_.str());
    a.set_data_directory("");
    base_ = files_in(dir_.path());
  }

  // The program started on the league in a child process, every key Enter
  // (the alert's Quit, the menu's Quit and the exit's Yes).
  Start start() {
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(out[0]);
      ::close(err[0]);
      ::dup2(err[1], 2);
      for (int i = 0; i < 200; ++i) {
        s_.keys().pause();
        s_.keys().push(Key::Enter);
      }
      int status = 97;
      try {
        status = LANEROLL({"/nl", "/D" + dir_.str()});
      } catch (...) {
        status = 96;
      }
      std::string lines;
      for (const std::string& l : console_.lines()) lines += l + "\n";
      if (::write(out[1], lines.data(), lines.size()) < 0) status = 95;
      ::_exit(status);
    }
    ::close(out[1]);
    ::close(err[1]);
    Start r;
    r.lines = read_all(out[0]);
    r.err = read_all(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }

  // The files as they are, the stamp and the journal aside (the start and
  // the commands may write those whatever the tables hold).
  Files league_files() const {
    Files f = files_in(dir_.path());
    f.erase(kStampFile);
    f.erase("LANEROLL.JNL");
    return f;
  }
  static Files without_notes(Files f) {
    f.erase(kStampFile);
    f.erase("LANEROLL.JNL");
    return f;
  }

  void judge(const Case& c) {
    SCOPED_TRACE(c.file + ": " + c.what);
    const Files& league = c.league ? *c.league : base_;
    Files damaged = league;
    c.damage(damaged.at(c.file));
    ASSERT_NE(damaged.at(c.file), league.at(c.file)) << "the case damages nothing";
    const std::string dir = dir_.str();
    const bool sound = c.start == AtStart::Takes;

    test::restore_files(dir, damaged);
    const Output check = run({"--check", dir});
    EXPECT_EQ(check.status, sound ? 0 : 1) << check.out << check.err;
    if (!sound) {
      EXPECT_NE(check.out.find(c.reported() + ": " + c.finding), std::string::npos) << check.out;
    }
    EXPECT_EQ(league_files(), without_notes(damaged)) << "the check writes nothing";

    test::restore_files(dir, damaged);
    const Start first = start();
    const bool refused = first.err.find("To mend the league, run: laneroll --repair") != std::string::npos;
    const bool rebuilt = first.lines.find(c.file + " does not agree with") != std::string::npos;
    const bool told = first.lines.find(c.told) != std::string::npos;
    if (c.start == AtStart::Refuses) {
      EXPECT_EQ(first.status, 1) << first.err << first.lines;
      EXPECT_TRUE(refused) << first.err;
      EXPECT_NE(first.err.find("Cannot open " + c.file), std::string::npos) << first.err;
      EXPECT_EQ(league_files(), without_notes(damaged)) << "the refused start writes nothing";
    } else {
      EXPECT_EQ(first.status, 0) << first.err << first.lines;
      EXPECT_EQ(rebuilt, c.start == AtStart::Rebuilds) << first.lines;
      EXPECT_EQ(told, c.start == AtStart::Tells) << first.lines;
    }

    test::restore_files(dir, damaged);
    const test::TempDir place;
    const fs::path site = place.path() / "site";
    const Output publish = run({"--publish", site.string(), dir});
    if (c.start == AtStart::Refuses) {
      EXPECT_EQ(publish.status, 1) << publish.out << publish.err;
      EXPECT_NE(publish.err.find("laneroll: " + c.reported() + ": " + c.finding), std::string::npos) << publish.err;
      EXPECT_NE(publish.err.find("is damaged: run  laneroll --repair " + dir), std::string::npos) << publish.err;
      EXPECT_FALSE(fs::exists(site)) << "a site of a damaged league";
    } else {
      EXPECT_EQ(publish.status, 0) << publish.out << publish.err;
      EXPECT_TRUE(fs::exists(site / "index.html"));
    }
    // (Like a start, it finishes what a journal holds first.)
    if (c.file != "LANEROLL.JNL") {
      EXPECT_EQ(league_files(), without_notes(damaged)) << "publishing writes nothing";
    }

    test::restore_files(dir, damaged);
    const Output repair = run({"--repair", dir});
    EXPECT_EQ(repair.status, 0) << repair.out << repair.err;
    if (sound) {
      EXPECT_EQ(repair.out, "Nothing to repair in " + dir + ".\n");
      EXPECT_EQ(league_files(), without_notes(damaged)) << "nothing to mend, nothing written";
    } else if (c.start == AtStart::Finishes) {
      EXPECT_NE(repair.out.find("An unfinished change to the league was completed."), std::string::npos) << repair.out;
    } else {
      EXPECT_NE(repair.out.find(c.reported() + ": "), std::string::npos) << repair.out;
    }
    const Output after = run({"--check", dir});
    EXPECT_EQ(after.status, 0) << after.out;
    expect_records_kept(c, damaged);
    // (A rules table left without its record gets the starting rules and
    // the editor, as after a first run cut short.)
    if (c.start == AtStart::Finishes) return;  // (the league the step left, as the repair made it)
    const Start again = start();
    EXPECT_EQ(again.status, 0) << again.err << again.lines;
    EXPECT_EQ(again.lines.find("does not agree with"), std::string::npos) << again.lines;
    EXPECT_EQ(again.lines.find("Not every step in the journal"), std::string::npos) << again.lines;
  }

  // Every other file is as it was (or as the case says the repair leaves
  // it); the damaged table holds the records the damage left whole, byte
  // for byte, and the damaged file is kept.
  void expect_records_kept(const Case& c, const Files& damaged) {
    const Files now = files_in(dir_.path());
    for (const auto& [name, bytes] : c.repaired ? *c.repaired : damaged) {
      if (name == c.file || name == kStampFile || name == "LANEROLL.JNL") continue;
      if (c.file == "HELP.DBT" && name == "HELP.DBF") continue;  // set aside with its memo
      if (c.file.ends_with(".DBF") && c.file != "HELP.DBF" && name.ends_with(".NTX")) continue;
      EXPECT_TRUE(now.count(name) && now.at(name) == bytes) << name << " changed";
    }
    if (c.file == "LANEROLL.JNL" && c.start != AtStart::Takes && !c.repaired) {
      ASSERT_TRUE(now.count("LANEROLL.BAD")) << "the journal is kept";
      EXPECT_TRUE(now.at("LANEROLL.BAD") == damaged.at(c.file));
    }
    if (c.start == AtStart::Takes || c.kept < 0 || !c.file.ends_with(".DBF")) return;
    const std::string stem = c.file.substr(0, c.file.find('.'));
    ASSERT_TRUE(now.count(stem + ".BAD")) << "the damaged table is kept";
    EXPECT_TRUE(now.at(stem + ".BAD") == damaged.at(c.file));
    const std::string& was = base_.at(c.file);
    const std::string& is = now.at(c.file);
    const uint32_t h = u16(was, 8), r = u16(was, 10);
    ASSERT_EQ(u16(is, 8), h);
    ASSERT_EQ(u32(is, 4), uint32_t(c.kept)) << "records kept";
    for (int n = 1; n <= c.kept; ++n) {
      if (n == c.blanked) continue;
      EXPECT_EQ(is.substr(h + (n - 1) * r, r), was.substr(h + (n - 1) * r, r)) << "record " << n;
    }
  }

  // The cases every table shares: its header at `h`, records of `r` bytes,
  // `n` of them; `number` and `text` the offsets in a record of a digit of
  // an N field and of a byte of a C field.
  std::vector<Case> table_cases(const std::string& file, size_t number, size_t text) {
    const std::string& b = base_.at(file);
    const uint32_t h = u16(b, 8), r = u16(b, 10), n = u32(b, 4);
    const uint32_t fields = (h - 33) / 32;
    auto cut = [](size_t to) { return [to](std::string& s) { s.resize(to); }; };
    std::vector<Case> cases = {
        {"cut to nothing", file, cut(0), AtStart::Refuses, "the file is empty", 0},
        {"cut inside the first 32 bytes", file, cut(20), AtStart::Refuses, "the file is too short", 0},
        {"cut inside the field list", file, cut(32 + 32 * (fields / 2) + 7), AtStart::Refuses,
         "the file is cut short inside the header", 0},
        {"cut before the field list's end mark", file, cut(h - 1), AtStart::Refuses,
         "the file is cut short inside the header", 0},
        {"cut after the header", file, cut(h), AtStart::Refuses, "the file is cut short", 0},
        {"cut inside the last record", file, cut(h + (n - 1) * r + r / 2), AtStart::Refuses,
         "the file is cut short", int(n) - 1},
        {"cut after the last record, before the end mark", file, cut(h + n * r), AtStart::Takes, "", int(n)},
        {"header length one byte long", file, [h](std::string& s) { put16(s, 8, h + 1); }, AtStart::Refuses,
         "the header length " + std::to_string(h + 1) + " does not match", int(n)},
        {"header length one byte short", file, [h](std::string& s) { put16(s, 8, h - 1); }, AtStart::Refuses,
         "the header length " + std::to_string(h - 1) + " does not match", int(n)},
        {"record count one short", file, [n](std::string& s) { s[4] = static_cast<char>(n - 1); },
         AtStart::Refuses, "the file holds 1 record after the", int(n)},
        {"a field name damaged", file, [](std::string& s) { s[32 + 32 + 1] = '#'; }, AtStart::Refuses,
         "the field list is damaged", int(n)},
        {"a deleted mark flipped", file, [h](std::string& s) { s[h] = '#'; }, AtStart::Refuses,
         "record 1: the deletion mark is 0x23", int(n)},
        {"a digit flipped to a letter", file, [h, number](std::string& s) { s[h + number] = 'x'; },
         AtStart::Refuses, "record 1: ", int(n), 1},
        {"a letter of a text flipped", file, [h, text](std::string& s) { s[h + text] ^= 0x01; }, AtStart::Takes,
         "", int(n)},
    };
    return cases;
  }

  void judge_table(const std::string& file, const std::vector<FieldDef>& fields, int number, int text);

  test::Session s_;
  test::ConsoleTranscript console_;
  test::TempDir dir_;
  Files base_;
};

// Each table with the cases every table shares: `number` is an N field
// (its last digit is flipped), `text` a C field (1-based).
void DamageJudgement::judge_table(const std::string& file, const std::vector<FieldDef>& fields, int number, int text) {
  for (const Case& c : table_cases(file, field_end(fields, number), field_start(fields, text))) judge(c);
}

TEST_F(DamageJudgement, Bowler) { judge_table("BOWLER.DBF", bowler_fields(), 1, 2); }
TEST_F(DamageJudgement, Team) { judge_table("TEAM.DBF", team_fields(), 1, 2); }
TEST_F(DamageJudgement, Scores) { judge_table("SCORES.DBF", scores_fields(), 3, 2); }
TEST_F(DamageJudgement, TeamScores) { judge_table("TSCORES.DBF", tscores_fields(), 3, 2); }
TEST_F(DamageJudgement, Awards) { judge_table("AWARDS.DBF", awards_fields(), 3, 12); }
TEST_F(DamageJudgement, Rules) { judge_table("RULES.DBF", rules_fields(), 3, 1); }

TEST_F(DamageJudgement, EachIndexCutOrFlipped) {
  for (const char* file : {"SCORESD.NTX", "TSCORESD.NTX"}) {
    const std::string& b = base_.at(file);
    const size_t key = 1024 + u16(b, 1024 + 2) + 8;  // the first key of the root page
    auto cut = [](size_t to) { return [to](std::string& s) { s.resize(to); }; };
    const Case cases[] = {
        {"cut to nothing", file, cut(0), AtStart::Rebuilds, ""},
        {"cut inside its header page", file, cut(600), AtStart::Rebuilds, ""},
        {"cut after its header page", file, cut(1024), AtStart::Rebuilds, ""},
        {"cut inside its root page", file, cut(1024 + 300), AtStart::Rebuilds, ""},
        {"its signature flipped", file, [](std::string& s) { s[0] ^= 0x40; }, AtStart::Rebuilds, ""},
        {"a byte of a key flipped", file, [key](std::string& s) { s[key] ^= 0x01; }, AtStart::Rebuilds, ""},
        {"a byte past the root's keys flipped", file, [](std::string& s) { s[2047] ^= 0x01; }, AtStart::Takes, ""},
    };
    for (const Case& c : cases) judge(c);
  }
}

TEST_F(DamageJudgement, TheHelpTablesMemoCutOrFlipped) {
  const Case cases[] = {
      {"cut to nothing", "HELP.DBT", [](std::string& s) { s.clear(); }, AtStart::Tells, "record 1: ", -1, 0,
       "HELP.DBF"},
      {"cut inside its header block", "HELP.DBT", [](std::string& s) { s.resize(100); }, AtStart::Tells,
       "record 1: ", -1, 0, "HELP.DBF"},
      {"cut after its header block", "HELP.DBT", [](std::string& s) { s.resize(512); }, AtStart::Tells,
       "record 1: ", -1, 0, "HELP.DBF"},
      {"cut inside its first text", "HELP.DBT", [](std::string& s) { s.resize(512 + 5); }, AtStart::Tells,
       "record 2: HELPTEXT points to memo block 2, past the end", -1, 0, "HELP.DBF"},
      {"a letter of a text flipped", "HELP.DBT", [](std::string& s) { s[512 + 2] ^= 0x01; }, AtStart::Takes, ""},
  };
  for (const Case& c : cases) judge(c);
}

// The journal of a step the run made and ended without checkpointing: its
// record in LANEROLL.JNL, and the step in the tables (made) or not yet
// (the tables as before: a crash before its writes, a power cut after).
TEST_F(DamageJudgement, TheJournal) {
  test::restore_files(dir_.str(), base_);
  WorkAreas& a = s_.tables();
  a.set_data_directory(dir_.str());
  {
    Transaction t;
    a.use("BOWLER");
    test::LeagueBuilder(a, *Date::from_ymd(2026, 10, 7)).member({.name = "Member 7"});
    t.commit();
  }
  a.close_all();
  a.set_data_directory("");
  Files made = files_in(dir_.path());
  made.erase(kStampFile);  // the run that made the step ended without its stamp
  std::string& log = made.at("LANEROLL.JNL");
  log.erase(log.find_last_not_of('\0') + 1);  // the record, without the zeros the log grows by
  Files not_made = base_;
  not_made.erase(kStampFile);
  not_made["LANEROLL.JNL"] = log;
  const size_t length = log.size();
  auto cut = [](size_t to) { return [to](std::string& j) { j.resize(to); }; };
  auto flip = [length](std::string& j) {
    for (int i = 0; i < 3; ++i) j[length / 2 + 11 * i] ^= static_cast<char>(1 << i);
  };
  const std::string torn = "the journal's last record is torn or damaged, and its step was not made";
  const std::string told = "Not every step in the journal LANEROLL.JNL could be written again:";
  // The record's parts: a header of 36 bytes, its body, a trailer of 28
  // ending in an end mark of 8.
  const Case cases[] = {
      {"cut inside its header, the step not made", "LANEROLL.JNL", cut(20), AtStart::Ignores, torn, -1, 0, "",
       &not_made},
      {"cut after its header, the step not made", "LANEROLL.JNL", cut(36), AtStart::Ignores, torn, -1, 0, "",
       &not_made},
      {"cut inside its record, the step not made", "LANEROLL.JNL", cut(length / 2), AtStart::Ignores, torn, -1, 0,
       "", &not_made},
      {"cut before its end mark, the step not made", "LANEROLL.JNL", cut(length - 8), AtStart::Ignores, torn, -1, 0,
       "", &not_made},
      {"a byte of its end mark flipped, the step not made", "LANEROLL.JNL",
       [length](std::string& j) { j[length - 3] ^= 0x01; }, AtStart::Ignores, torn, -1, 0, "", &not_made},
      {"three bits flipped in its record, the step not made", "LANEROLL.JNL", flip, AtStart::Ignores, torn, -1, 0,
       "", &not_made},
      {"three bits flipped in its record, the step in the tables", "LANEROLL.JNL", flip, AtStart::Tells,
       "a record of the journal is damaged (the tables already hold what it wrote)", -1, 0, "", &made, nullptr,
       told},
      {"its record whole, the step not in the tables", "LANEROLL.JNL", [](std::string& j) { j += std::string(9, '\0'); },
       AtStart::Finishes, "it holds steps a crash cut off", -1, 0, "", &not_made, &made},
      {"cut to nothing, the step in the tables", "LANEROLL.JNL", cut(0), AtStart::Takes, "", -1, 0, "", &made},
  };
  for (const Case& c : cases) judge(c);
}

}  // namespace
}  // namespace lr
