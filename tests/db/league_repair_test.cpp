// The league check and its repair on damaged copies of a small league:
// each kind of damage is found, and the repair keeps the damaged file,
// keeps every record that can still be read, and leaves a league that the
// table store opens and the check passes.

#include <filesystem>
#include <random>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "db/indexes.h"
#include "db/keys.h"
#include "db/league_check.h"
#include "db/league_repair.h"
#include "db/table_salvage.h"
#include "db/tables.h"
#include "platform/core/text.h"
#include "platform/table/dbf_header.h"
#include "platform/table/file_swap.h"
#include "platform/table/journal.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "support/crash_points.h"
#include "support/earlier_journal.h"
#include "support/session.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

// Builds a league of six members and four score records, damages its files by rewriting their
// bytes behind the table store, and compares what check_league finds with what repair_league
// reports and leaves on disk. A damaged file is taken through a check, a repair and a second check
// that must find nothing, and its original bytes are looked for under the kept name. The crash
// test cuts that same repair off at each disk operation and runs it again. The two ValueProblem
// tests need no league: they hold the reading of single values to one rule, first directly and
// then through the examination of a whole table.
constexpr int kMembers = 6;

std::string member_name(int n) { return "Member Number " + std::to_string(n); }

std::string bytes_of(const fs::path& p) { return *read_host_file(p.string()); }
// The stream is closed when the statement ends, so the check or repair that follows reads all of
// the bytes.
void write_bytes(const fs::path& p, const std::string& b) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << b;
}

class Repair : public ::testing::Test {
 protected:
  void SetUp() override {
    a_.set_data_directory(dir_.str());
    CRMEMDB();
    CRSCDB();
    WorkArea& b = a_.use("BOWLER");
    for (int n = 1; n <= kMembers; ++n) {
      b.append_blank();
      fill_new_bowler(b, s_.clock().today());
      b.set_str("BNAME", member_name(n));
      // Member 2 gets 152.25; a record read from the wrong offset would not give that number back.
      b.set_num("BAVG", 150 + n + 0.25);
    }
    a_.close(b);
    WorkArea& sc = a_.use("SCORES");
    // Attached before the records are added, so that SCORESD.NTX exists and agrees with its table
    // when a test starts.
    attach_index(sc, kScoresIndexFile, SCORESD_KEY);
    for (int n = 1; n <= 4; ++n) {
      sc.append_blank();
      sc.set_date("SDATE", *Date::from_ymd(2026, 10, n));
      sc.set_num("SBNO", n);
      // Teams run from 4 down to 1 while the dates go up, so index order follows the date and not
      // the team.
      sc.set_num("STNO", 5 - n);
      sc.set_num("SSCORE1", 100 + n);
    }
    // The tests change the files directly, so no area may still hold one open.
    a_.close_all();
  }

  fs::path path(const std::string& name) const { return dir_.path() / name; }
  // check_league also returns notes, such as a missing file; only findings marked as damage are
  // kept here.
  std::vector<Finding> damage_found() {
    std::vector<Finding> out;
    for (const Finding& f : check_league(a_))
      if (f.damage) out.push_back(f);
    return out;
  }
  // Empty text means no findings, which is how the tests ask for a sound league. Inside this
  // function fs is the list, not the namespace alias.
  std::string joined(const std::vector<Finding>& fs) {
    std::string t;
    for (const Finding& f : fs) t += f.line() + "\n";
    return t;
  }
  // The members BOWLER holds after the repair, as the table store reads them.
  std::vector<std::string> names() {
    // Goes by record number with no index, so members marked as deleted are listed too and the
    // file's own order is checked.
    std::vector<std::string> n;
    WorkArea& b = a_.use("BOWLER");
    for (uint32_t r = 1; r <= b.rec_count(); ++r) {
      b.go_to(r);
      n.push_back(rtrim(b.str("BNAME")));
    }
    a_.close(b);
    return n;
  }

  test::Session s_;
  // Refers to the session's work areas, so s_ has to be declared before it.
  WorkAreas& a_ = s_.tables();
  test::TempDir dir_;
};

std::vector<std::string> first_members(int n) {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back(member_name(i));
  return v;
}

TEST_F(Repair, SoundLeagueHasNothingToRepair) {
  EXPECT_EQ(joined(damage_found()), "");
  const std::string before = bytes_of(path("BOWLER.DBF"));
  const RepairReport r = repair_league(a_, s_.clock().today());
  EXPECT_TRUE(r.lines.empty());
  // With nothing to repair the table must stay the same byte for byte, and no kept copy may
  // appear.
  EXPECT_EQ(bytes_of(path("BOWLER.DBF")), before);
  EXPECT_FALSE(fs::exists(path("BOWLER.BAD")));
}

struct TableDamage {
  const char* what;
  // Gets the lengths of the sound table, since the damage may overwrite the ones in the header.
  void (*damage)(std::string& bytes, uint32_t header_len, uint32_t rec_len);
  const char* finding;  // part of the line the check writes
  // Counts deleted members as well: the repair keeps their records along with the mark.
  int kept;             // members there after the repair
};

void put16(std::string& b, size_t at, uint32_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

// The offsets follow the dBASE III header: record count at byte 4, header length at 8, record
// length at 10, then one 32-byte entry per field from byte 32. 29 fields and the end mark of the
// list give 32 + 29 * 32 + 1 = 961. In the last two cases 32 + 32 * 2 is the third field's entry,
// with its name at the start and its width 16 bytes in.
const TableDamage kTableDamage[] = {
    {"cut inside the fifth record",
     [](std::string& b, uint32_t h, uint32_t r) { b.resize(h + 4 * r + r / 2); }, "the file is cut short", 4},
    {"cut after the fourth record",
     [](std::string& b, uint32_t h, uint32_t r) { b.resize(h + 4 * r); }, "the file is cut short", 4},
    {"garbage over the first 32 bytes",
     [](std::string& b, uint32_t, uint32_t) {
       // Overwrites the record count and both lengths, so the records have to be found without
       // them.
       for (int i = 0; i < 32; ++i) b[i] = static_cast<char>(0xA5 ^ i);
     },
     "not a dBASE III table", kMembers},
    {"garbage over the field list",
     [](std::string& b, uint32_t, uint32_t) {
       // Starts inside the first field's entry and ends inside the ninth. The records, from byte
       // 961, are untouched, so all six can be kept.
       for (int i = 40; i < 300; ++i) b[i] = static_cast<char>(0xEE);
     },
     "the field list is damaged", kMembers},
    {"a wrong record length",
     [](std::string& b, uint32_t, uint32_t r) { put16(b, 10, r + 7); }, "the record length", kMembers},
    {"a wrong header length",
     [](std::string& b, uint32_t h, uint32_t) { put16(b, 8, h + 40); }, "the header length", kMembers},
    {"a wrong header length, members 2 and 5 deleted",
     [](std::string& b, uint32_t h, uint32_t r) {
       put16(b, 8, h + 40);
       // Record k starts at h + (k - 1) * r with its deletion mark, so these are members 2 and 5.
       b[h + r] = b[h + 4 * r] = '*';
     },
     "the header length", kMembers},
    // Off by one, the records would be read a byte off: they are read
    // where the field list puts them.
    {"a header length one byte long",
     [](std::string& b, uint32_t h, uint32_t) { put16(b, 8, h + 1); },
     "the header length 962 does not match the 29 fields, whose records start at byte 961", kMembers},
    {"a header length one byte short",
     [](std::string& b, uint32_t h, uint32_t) { put16(b, 8, h - 1); }, "the header length 960", kMembers},
    {"a record count too large, and leftover bytes after the end of the file",
     [](std::string& b, uint32_t, uint32_t r) {
       // Claims 40 records where 6 are. The zeros added below are as long as two more records and
       // must not be counted as members.
       b[4] = 40;
       b.append(2 * r, '\0');
     },
     "the file is cut short", kMembers},
    {"a record count too small",
     [](std::string& b, uint32_t, uint32_t) { b[4] = 2; }, "the file holds 4 records after the 2", kMembers},
    {"a field name holding what no name may",
     [](std::string& b, uint32_t, uint32_t) { b[32 + 32 * 2 + 1] = '-'; }, "the field list is damaged", kMembers},
    {"one field's width changed",
     [](std::string& b, uint32_t, uint32_t) { b[32 + 32 * 2 + 16] = 12; }, "field 3 is BSTREET C 12", kMembers},
};

TEST_F(Repair, EachDamagedTableIsKeptAndEveryReadableRecordSaved) {
  const std::string sound = bytes_of(path("BOWLER.DBF"));
  // Taken from the sound table once, because several cases damage these very fields.
  const uint32_t h = static_cast<unsigned char>(sound[8]) | static_cast<unsigned char>(sound[9]) << 8;
  const uint32_t r = static_cast<unsigned char>(sound[10]) | static_cast<unsigned char>(sound[11]) << 8;
  for (const TableDamage& d : kTableDamage) {
    SCOPED_TRACE(d.what);
    std::string damaged = sound;
    d.damage(damaged, h, r);
    write_bytes(path("BOWLER.DBF"), damaged);
    // Without this the file kept by the case before would still hold the name, and this case's
    // would be kept under another one.
    fs::remove(path("BOWLER.BAD"));

    const std::string found = joined(damage_found());
    EXPECT_NE(found.find("BOWLER.DBF: "), std::string::npos) << found;
    EXPECT_NE(found.find(d.finding), std::string::npos) << found;
    EXPECT_EQ(bytes_of(path("BOWLER.DBF")), damaged) << "the check writes nothing";

    const RepairReport rep = repair_league(a_, s_.clock().today());
    // Stops here on an empty report, since the next line reads its first entry.
    ASSERT_FALSE(rep.lines.empty());
    EXPECT_NE(rep.lines[0].find("BOWLER.DBF: repaired, " + std::to_string(d.kept) + " records kept"),
              std::string::npos)
        << rep.lines[0];
    EXPECT_FALSE(rep.left_damaged);
    EXPECT_EQ(bytes_of(path("BOWLER.BAD")), damaged) << "the damaged file is kept as it was";
    EXPECT_EQ(names(), first_members(d.kept));
    EXPECT_EQ(joined(damage_found()), "");
    WorkArea& b = a_.use("BOWLER");
    // A deleted member stays deleted: a repair must not bring one back.
    for (int k = 1; k <= d.kept; ++k) {
      b.go_to(static_cast<uint32_t>(k));
      // The expected mark comes from the damaged bytes, at the place the sound lengths give. That
      // covers the case with members 2 and 5 deleted as well as those with none.
      EXPECT_EQ(b.deleted(), damaged[h + (k - 1) * r] == '*') << "member " << k;
    }
    b.go_to(2);
    EXPECT_DOUBLE_EQ(b.num("BAVG"), 152.25);
    // SetUp does not set this field itself: 9999 is what fill_new_bowler put there, and it shows
    // that the fields beyond BAVG still line up.
    EXPECT_EQ(b.num("BLOSERIES"), 9999);
    a_.close(b);
  }
}

TEST_F(Repair, ValuesThatDoNotReadAreBlankedAndTheirRecordsKept) {
  std::string b = bytes_of(path("BOWLER.DBF"));
  const uint32_t h = static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8;
  const uint32_t r = static_cast<unsigned char>(b[10]) | static_cast<unsigned char>(b[11]) << 8;
  // BAVG of member 2 (N 8.4 after 1 + 4 + 30*3 + 10 + 3 + 7 + 3 + 7 + 4 bytes).
  const size_t bavg = 1 + 4 + 90 + 10 + 3 + 7 + 3 + 7 + 4;
  // Eight characters for eight, so no later byte moves. Record 2 starts at h + r, and BAVG lies
  // 129 bytes into it.
  b.replace(h + r + bavg, 8, "12x.4abc");
  // Passes over BAVG's 8 bytes and 4 more to reach BLUDATE in record 4, which starts at h + 3 * r.
  b.replace(h + 3 * r + bavg + 8 + 4, 8, "20261341");  // BLUDATE of member 4: month 13
  // '#' is 0x23, neither the space of a live record nor the '*' of a deleted one.
  b[h + 4 * r] = '#';                                     // member 5's deletion mark
  write_bytes(path("BOWLER.DBF"), b);

  const std::string found = joined(damage_found());
  EXPECT_NE(found.find("BOWLER.DBF: record 2: BAVG holds \"12x.4abc\", not a number"), std::string::npos) << found;
  EXPECT_NE(found.find("BOWLER.DBF: record 4: BLUDATE holds \"20261341\", not a date"), std::string::npos) << found;
  EXPECT_NE(found.find("BOWLER.DBF: record 5: the deletion mark is 0x23"), std::string::npos) << found;

  const RepairReport rep = repair_league(a_, s_.clock().today());
  ASSERT_FALSE(rep.lines.empty());
  // The deletion mark counts as a value here: BAVG, BLUDATE and the mark make three.
  EXPECT_NE(rep.lines[0].find("6 records kept, 3 values that did not read blanked"), std::string::npos)
      << rep.lines[0];
  EXPECT_EQ(names(), first_members(kMembers));
  WorkArea& w = a_.use("BOWLER");
  w.go_to(2);
  EXPECT_EQ(rtrim(w.str("BNAME")), member_name(2));
  // Looks at the stored characters, because a blank number and a zero could not be told apart by
  // their value.
  EXPECT_EQ(rtrim(std::string(w.table().raw("BAVG"))), "");
  w.go_to(4);
  EXPECT_TRUE(w.date("BLUDATE").blank());
  w.go_to(5);
  EXPECT_FALSE(w.deleted()) << "a record whose values all read keeps showing";
  a_.close(w);
  EXPECT_EQ(joined(damage_found()), "");
}

TEST(ValueProblem, WhatReadsAndWhatDoesNot) {
  const FieldDef n{"N", FieldType::Numeric, 8, 2}, d{"D", FieldType::Date, 8}, l{"L", FieldType::Logical, 1},
      c{"C", FieldType::Character, 4}, m{"M", FieldType::Memo, 10};
  struct Case {
    const FieldDef& f;
    std::string raw;
    bool reads;
  };
  // The text with zero bytes is given its length, since a plain literal would end at the first
  // zero. Spaces or zero bytes around a number are padding, while a space between the minus and
  // the digits makes it unreadable.
  const Case cases[] = {
      {n, "  123.45", true},  {n, "     -12", true}, {n, "        ", true},
      {n, std::string("  12\0\0\0\0", 8), true},   {n, "********", false}, {n, "  1.2.3 ", false},
      {n, "   12x  ", false}, {n, "       -", false}, {n, " - 12   ", false},
      {d, "20261224", true},  {d, "        ", true}, {d, "20261332", false}, {d, "2026122 ", false},
      {l, "T", true},         {l, "n", true},       {l, "?", true},         {l, " ", true}, {l, "X", false},
      {c, "\x01\xff\0a", true}, {m, "         7", true}, {m, "          ", true}, {m, "     7a   ", false},
  };
  for (const Case& k : cases) EXPECT_EQ(value_problem(k.f, k.raw).empty(), k.reads) << k.f.name << " " << k.raw;
  // Every short N text: the quick look at the usual shape and the long
  // way agree with the rule (pads at both ends, an optional minus, digits
  // with at most one point).
  const auto reads_as_number = [](std::string_view raw) {
    // The length of 2 makes the zero byte part of the set; without it only spaces would count as
    // pads.
    const size_t first = raw.find_first_not_of(std::string_view(" \0", 2));
    if (first == std::string_view::npos) return true;
    std::string_view t = raw.substr(first, raw.find_last_not_of(std::string_view(" \0", 2)) + 1 - first);
    if (t.front() == '-') t.remove_prefix(1);
    // After one optional minus there must be at least one digit and nothing but digits and points.
    // find and rfind agree when there is one point or none, so "5." reads, while "-." and "1.2.3"
    // do not.
    return !t.empty() && t.find_first_not_of("0123456789.") == std::string_view::npos &&
           t.find_first_of("0123456789") != std::string_view::npos && t.find('.') == t.rfind('.');
  };
  // Eight characters, the space among them twice. Widths 1 to 4 give 8 + 64 + 512 + 4096 = 4680
  // texts, few enough to try them all.
  const std::string alphabet("  0\0" "9.-x", 8);
  for (int width = 1; width <= 4; ++width) {
    const FieldDef num{"N", FieldType::Numeric, width};
    int total = 1;
    for (int i = 0; i < width; ++i) total *= static_cast<int>(alphabet.size());
    for (int code = 0; code < total; ++code) {
      std::string raw;
      // Reads code as a number in base 8, lowest digit first: at width 2, code 13 is 5 + 1 * 8 and
      // gives a point followed by a space.
      for (int i = 0, rest = code; i < width; ++i, rest /= static_cast<int>(alphabet.size()))
        raw += alphabet[static_cast<size_t>(rest) % alphabet.size()];
      ASSERT_EQ(value_problem(num, raw).empty(), reads_as_number(raw)) << "\"" << raw << "\"";
    }
  }
  // The last argument is the number of blocks in the memo file. They count from 0, so with 7 of
  // them block 6 is the last that can be pointed to.
  EXPECT_EQ(value_problem(m, "         7", 7), "points to memo block 7, past the end of the memo file");
  EXPECT_EQ(value_problem(m, "         6", 7), "");
}

// The examination's quick looks at the usual shapes (a number as a word,
// with its point where the decimals put it; a date as the record before had
// it) count a value as damaged exactly when value_fault says so.
TEST(ValueProblem, TheExaminationJudgesEveryValueAsValueFaultDoes) {
  // Mixes narrow and wide numbers, with and without decimals, and has two date fields, so that the
  // quick looks meet fields of different shapes side by side.
  const std::vector<FieldDef> fields = {
      {"A", FieldType::Numeric, 2},     {"D", FieldType::Date, 8},        {"B", FieldType::Numeric, 3},
      {"C", FieldType::Numeric, 4},     {"E", FieldType::Numeric, 6, 2},  {"F", FieldType::Numeric, 8, 4},
      {"G", FieldType::Numeric, 5, 1},  {"L", FieldType::Logical, 1},     {"H", FieldType::Numeric, 8},
      {"I", FieldType::Numeric, 3, 1},  {"J", FieldType::Numeric, 7, 5},  {"E2", FieldType::Date, 8},
      {"K", FieldType::Numeric, 10, 2}, {"T", FieldType::Character, 3},
  };
  std::mt19937 rng(11);
  const std::string alphabet("     0123456789.-\0x", 19);
  // So short a list makes neighbouring records often hold the same date, good or bad, which is the
  // case the comparison with the record before has to get right.
  const std::vector<std::string> dates = {"20261224", "20261332", "        ", "2026122 ", std::string(8, '\xff')};
  auto text = [&](const FieldDef& f) {
    if (f.type == FieldType::Date) return dates[rng() % dates.size()];
    if (f.type == FieldType::Logical) return std::string(1, "TFyn? X\0*"[rng() % 9]);
    std::string t;
    const auto w = static_cast<size_t>(f.width);
    if (rng() % 2) {  // a usual shape, sometimes with one byte off
      std::string digits = std::to_string(rng() % 100000);
      if (f.decimals > 0) digits += "." + std::string(static_cast<size_t>(f.decimals), '5');
      // Cuts from the left, so the point stays where the decimals put it: 12345.55 in a field of
      // width 6 becomes 345.55. Shorter texts are filled with spaces on the left.
      t = digits.size() >= w ? digits.substr(digits.size() - w) : std::string(w - digits.size(), ' ') + digits;
      // One in three of these texts gets a byte replaced, to catch a quick look that accepts a
      // value by its outline alone.
      if (rng() % 3 == 0) t[rng() % w] = alphabet[rng() % alphabet.size()];
    } else {
      for (size_t i = 0; i < w; ++i) t += alphabet[rng() % alphabet.size()];
    }
    return t;
  };
  bool has_memo = false;
  const std::vector<unsigned char> h = dbf::new_header("T", fields, *Date::from_ymd(2026, 1, 1), &has_memo);
  // The end mark has to come after the last record, so it is left off here and added once the
  // records are in.
  std::string bytes(h.begin(), h.end() - 1);  // without the end mark
  constexpr uint32_t kRecords = 20000;
  int expected = 0;
  for (uint32_t r = 0; r < kRecords; ++r) {
    // The deletion mark of a live record; it is always valid, so it adds nothing to the expected
    // count.
    std::string rec = " ";
    for (const FieldDef& f : fields) {
      const std::string t = text(f);
      expected += value_fault(f, t) != ValueFault::None;
      rec += t;
    }
    bytes += rec;
  }
  bytes += '\x1a';
  // The record count, low byte first: 20000 is 0x4E20 and is stored as 20 4E 00 00.
  for (int i = 0; i < 4; ++i) bytes[4 + static_cast<size_t>(i)] = static_cast<char>(kRecords >> (8 * i) & 0xFF);
  const std::vector<std::vector<FieldDef>> known = {fields};
  const TableExamination ex = examine_table(bytes, "T.DBF", known);
  EXPECT_EQ(ex.records, kRecords);
  // Makes sure the data holds plenty of bad values; with hardly any, the equality below would
  // prove little.
  EXPECT_GT(expected, 1000);
  EXPECT_EQ(ex.bad_values, expected);
}

TEST_F(Repair, LeftoversAfterTheEndMarkAreNoDamage) {
  // The argument is read in full before write_bytes empties the file.
  write_bytes(path("BOWLER.DBF"), bytes_of(path("BOWLER.DBF")) + "leftover");
  EXPECT_EQ(joined(damage_found()), "");
}

TEST_F(Repair, AKeptFileIsNeverOverwritten) {
  write_bytes(path("BOWLER.BAD"), "kept from before");
  std::string b = bytes_of(path("BOWLER.DBF"));
  // Spoils only the table's type byte, which is enough for a repair and so for a file to be kept.
  b[0] = 0x7F;
  write_bytes(path("BOWLER.DBF"), b);
  const RepairReport rep = repair_league(a_, s_.clock().today());
  ASSERT_FALSE(rep.lines.empty());
  // BOWLER.BAD is taken, so the kept file gets the next free name, with a number as its last
  // character.
  EXPECT_NE(rep.lines[0].find("kept as BOWLER.BA1"), std::string::npos) << rep.lines[0];
  EXPECT_EQ(bytes_of(path("BOWLER.BAD")), "kept from before");
  EXPECT_EQ(bytes_of(path("BOWLER.BA1")), b);
}

TEST_F(Repair, DamagedIndexIsKeptAndBuiltAgain) {
  std::string ix = bytes_of(path("SCORESD.NTX"));
  // The first 1024 bytes are the index header and stay intact; the damage is in the page after it,
  // so the check has to read the pages themselves.
  for (size_t i = 1024; i < 1100 && i < ix.size(); ++i) ix[i] = static_cast<char>(0x5A);
  write_bytes(path("SCORESD.NTX"), ix);
  const std::string found = joined(damage_found());
  EXPECT_NE(found.find("SCORESD.NTX: "), std::string::npos) << found;

  const RepairReport rep = repair_league(a_, s_.clock().today());
  // One line only: the table is sound and must not be mentioned.
  ASSERT_EQ(rep.lines.size(), 1u);
  EXPECT_NE(rep.lines[0].find("SCORESD.NTX: built again ("), std::string::npos) << rep.lines[0];
  EXPECT_NE(rep.lines[0].find("the old file is kept as SCORESD.BAD"), std::string::npos) << rep.lines[0];
  EXPECT_TRUE(bytes_of(path("SCORESD.BAD")) == ix) << "the damaged index is kept as it was";
  EXPECT_EQ(joined(damage_found()), "");
  WorkArea& sc = a_.use("SCORES");
  sc.set_order(attach_index(sc, kScoresIndexFile, SCORESD_KEY));
  sc.go_top();
  // SetUp gave member n the date 1 October plus n - 1 days, so the rebuilt order runs from member
  // 1 to member 4.
  EXPECT_EQ(sc.num("SBNO"), 1);
  sc.go_bottom();
  EXPECT_EQ(sc.num("SBNO"), 4);
  a_.close_all();
}

TEST_F(Repair, IndexOutOfStepWithItsTableIsFound) {
  // Record 1's team number changed behind the index's back.
  std::string b = bytes_of(path("SCORES.DBF"));
  const uint32_t h = static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8;
  // Passes over the deletion mark and 13 bytes of fields to STNO, which holds team 4 for record 1.
  // The new text is as wide as the old, so the table stays well formed and only the index gives
  // the change away.
  b.replace(h + 1 + 8 + 1 + 4, 4, "  77");
  write_bytes(path("SCORES.DBF"), b);
  const std::string found = joined(damage_found());
  EXPECT_NE(found.find("SCORESD.NTX: the keys of 1 record do not match the table (the first is record 1)"),
            std::string::npos)
      << found;
  repair_league(a_, s_.clock().today());
  EXPECT_EQ(joined(damage_found()), "");
}

TEST_F(Repair, RepairedScoresGetTheirIndexBuiltAgain) {
  std::string b = bytes_of(path("SCORES.DBF"));
  b.resize(b.size() - 10);  // into the last record
  write_bytes(path("SCORES.DBF"), b);
  const RepairReport rep = repair_league(a_, s_.clock().today());
  // The table's line comes first: the index can be built only from records that are already
  // repaired.
  ASSERT_EQ(rep.lines.size(), 2u);
  EXPECT_NE(rep.lines[0].find("SCORES.DBF: repaired, 3 records kept"), std::string::npos) << rep.lines[0];
  EXPECT_NE(rep.lines[0].find("the record cut off at the end could not be read"), std::string::npos);
  EXPECT_NE(rep.lines[1].find("SCORESD.NTX: built again (its table was repaired)"), std::string::npos)
      << rep.lines[1];
  EXPECT_EQ(joined(damage_found()), "");
}

TEST_F(Repair, StepCutOffByACrashIsFoundAndRolledBackFirst) {
  // A commit that wrote its journal and then half of a new record.
  const std::string before = bytes_of(path("BOWLER.DBF"));
  // Describes the table as it was before the step: its length, by which an added record is cut off
  // again, and the first 32 bytes, which hold the record count.
  journal::Entry e;
  e.path = "BOWLER.DBF";
  e.length = before.size();
  e.regions.push_back({0, before.substr(0, 32)});
  write_bytes(path(journal::kFileName), test::earlier_journal({e}));
  std::string torn = before;
  // The count already says 7, but only 40 bytes of the seventh record got written, as when a crash
  // hits between the two.
  torn[4] = static_cast<char>(kMembers + 1);
  torn += std::string(40, 'Z');
  write_bytes(path("BOWLER.DBF"), torn);

  const std::string found = joined(damage_found());
  EXPECT_NE(found.find(std::string(journal::kFileName) + ": it holds steps a crash cut off"), std::string::npos)
      << found;
  const RepairReport rep = repair_league(a_, s_.clock().today());
  // If the tables were examined before the rollback, BOWLER.DBF would count as cut short and get a
  // line and a kept copy of its own.
  ASSERT_EQ(rep.lines.size(), 1u) << "nothing left to repair once the step is undone";
  EXPECT_EQ(rep.lines[0], std::string(journal::kFileName) + ": the step a crash cut off is rolled back");
  EXPECT_TRUE(bytes_of(path("BOWLER.DBF")) == before);
  EXPECT_FALSE(journal_pending(a_.data_directory())) << "rolled back and voided";
  EXPECT_FALSE(fs::exists(path("BOWLER.BAD")));
  EXPECT_EQ(joined(damage_found()), "");
}

// The repair cut off at each of its disk operations, by a crash or a power
// cut: after the next start's recovery each file is as before or as after
// the repair (a table or an index is mended with its original kept, or not
// at all), as after once the repair has returned, and the repair run again
// leaves exactly what an uncut one leaves.
TEST_F(Repair, StoppedAtAnyDiskOperationTheRepairRunAgainFinishesIt) {
  const std::string sound_bowler = bytes_of(path("BOWLER.DBF")), sound_index = bytes_of(path("SCORESD.NTX"));
  struct Case {
    const char* what;
    const char* file;
    void (*damage)(std::string& bytes);
  };
  const Case cases[] = {
      {"a table", "BOWLER.DBF", [](std::string& b) { put16(b, 8, (uint8_t(b[8]) | uint8_t(b[9]) << 8) + 40); }},
      {"an index", "SCORESD.NTX", [](std::string& b) { b.replace(1024, 76, 76, 'Z'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files are made sound again, so that each case has just one damaged file.
    write_bytes(path("BOWLER.DBF"), sound_bowler);
    write_bytes(path("SCORESD.NTX"), sound_index);
    std::string damaged = bytes_of(path(c.file));
    c.damage(damaged);
    write_bytes(path(c.file), damaged);
    // Taken after the damage. In the second case it also holds the BOWLER.BAD of the first, which
    // is why the test below asks for one file more than before and not for a fixed number.
    const test::Files before = test::snapshot(dir_.str());
    auto repair = [&] { repair_league(a_, s_.clock().today()); };
    // Runs the repair once uncut while counting its disk operations, so the snapshot that follows
    // is the result each cut run has to reach.
    const uint64_t ops = test::count_writes(repair);
    const test::Files after = test::snapshot(dir_.str());
    ASSERT_EQ(after.size(), before.size() + 1) << "the damaged file is kept";
    auto next_start = [&] {
      recover_journal(dir_.str());
      recover_file_swap(dir_.str());
    };
    // The last round, ops + 1, lets the repair finish and stops it nowhere, so crash_at returns
    // false there.
    for (uint64_t n = 1; n <= ops + 1; ++n)
      for (const test::Stop& how : test::stops_at(n)) {
        SCOPED_TRACE("stopped at operation " + std::to_string(n) + " of " + std::to_string(ops) + ": " + how.name());
        test::restore_files(dir_.str(), before);
        next_start();
        ASSERT_EQ(test::crash_at(n, repair, how), n <= ops);
        next_start();
        const test::Files now = test::snapshot(dir_.str());
        // A cut run may leave the league as it was or fully repaired, but nothing between. Once
        // the repair has returned, only the repaired state will do.
        EXPECT_TRUE(now == after || (n <= ops && now == before)) << test::difference(after, now);
        // From the repaired state this must change nothing, and above all not keep a second copy.
        repair();
        EXPECT_EQ(test::difference(after, test::snapshot(dir_.str())), "") << "repaired again";
      }
  }
}

TEST_F(Repair, DamagedHelpTableIsMovedAsideForTheInstalledOne) {
  a_.create_table("HELP.DBF", help_fields());
  std::string h = bytes_of(path("HELP.DBF"));
  h[10] = 0x01;  // the record length
  write_bytes(path("HELP.DBF"), h);
  // Read before the repair, which moves the memo file along with its table.
  const std::string dbt = bytes_of(path("HELP.DBT"));
  EXPECT_NE(joined(damage_found()).find("HELP.DBF: the record length 1"), std::string::npos);
  const RepairReport rep = repair_league(a_, s_.clock().today());
  ASSERT_EQ(rep.lines.size(), 1u);
  EXPECT_EQ(rep.lines[0],
            "HELP.DBF: damaged; kept as HELP.BAD with its memo file as HELP.BDT, so that the help installed with "
            "the program is used");
  // Both names must be gone: a memo file left behind would belong to no table.
  EXPECT_FALSE(fs::exists(path("HELP.DBF")));
  EXPECT_FALSE(fs::exists(path("HELP.DBT")));
  EXPECT_TRUE(bytes_of(path("HELP.BAD")) == h);
  EXPECT_TRUE(bytes_of(path("HELP.BDT")) == dbt);
  EXPECT_EQ(joined(damage_found()), "");
}

TEST_F(Repair, IndexOfATableInAnEarlierLayoutIsLeftToTheUpgrade) {
  // SCORES as an earlier version wrote it: the first 11 fields, no SPOSITION.
  a_.create_table("SCORES.DBF", first_fields(scores_fields(), 11));
  // The index SetUp made is still there, though its key uses a field this layout does not have.
  WorkArea& sc = a_.use("SCORES");
  sc.append_blank();
  sc.set_num("SBNO", 3);
  a_.close_all();
  // Asks for all findings, since the line about the index is a note that damage_found would leave
  // out.
  const std::vector<Finding> all = check_league(a_);
  EXPECT_FALSE(any_damage(all)) << joined(all);
  EXPECT_NE(joined(all).find("SCORESD.NTX: built again when the next start upgrades its table"), std::string::npos)
      << joined(all);
  const std::string index = bytes_of(path("SCORESD.NTX"));
  const RepairReport rep = repair_league(a_, s_.clock().today());
  EXPECT_TRUE(rep.lines.empty());
  // The index must not be touched, although it no longer fits the table beside it.
  EXPECT_TRUE(bytes_of(path("SCORESD.NTX")) == index);
}

TEST_F(Repair, MissingTablesAndIndexesAreNotesNotDamage) {
  fs::remove(path("SCORESD.NTX"));
  fs::remove(path("BOWLER.DBF"));
  // SCORES.DBF is still there without its index, and BOWLER.DBF is gone altogether; both must come
  // out as notes.
  const std::vector<Finding> all = check_league(a_);
  EXPECT_FALSE(any_damage(all)) << joined(all);
  EXPECT_NE(joined(all).find("BOWLER.DBF: missing; the program creates it when it next starts"), std::string::npos);
  EXPECT_NE(joined(all).find("SCORESD.NTX: missing"), std::string::npos);
}

TEST_F(Repair, GarbageFileOfNoLengthIsReplacedByAnEmptyTable) {
  write_bytes(path("BOWLER.DBF"), "");
  const std::string found = joined(damage_found());
  EXPECT_NE(found.find("BOWLER.DBF: the file is empty"), std::string::npos) << found;
  const RepairReport rep = repair_league(a_, s_.clock().today());
  ASSERT_FALSE(rep.lines.empty());
  EXPECT_NE(rep.lines[0].find("0 records kept"), std::string::npos) << rep.lines[0];
  // The new table opens and holds no members, since an empty file has no record to save.
  EXPECT_TRUE(names().empty());
  // Even a file of no length is kept, as any other damaged table is.
  EXPECT_TRUE(fs::exists(path("BOWLER.BAD")));
}

}  // namespace
}  // namespace lr
