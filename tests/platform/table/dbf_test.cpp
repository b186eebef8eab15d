#include "platform/table/dbf.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/core/error.h"
#include "support/crash_points.h"
#include "support/session.h"
#include "table_files.h"

namespace lr {
namespace {

using test::file_bytes;
using test::TempDir;
using test::u16;
using test::u32;
using test::write_bytes;

// A fixed date, so that the stamp in the header can be compared byte for byte.
const Date kToday = *Date::from_ymd(2026, 12, 22);

// A record takes 31 bytes: the deleted mark at 0, NAME at 1, AVG at 11, GAMES at 19, WHEN at 22
// and ACTIVE at 30. The header takes 32 + 5 * 32 + 1 = 193. Several tests patch bytes at these
// offsets, so changing this list means changing them too.
const std::vector<FieldDef> kFields = {
    {"NAME", FieldType::Character, 10},
    {"AVG", FieldType::Numeric, 8, 4},
    {"GAMES", FieldType::Numeric, 3},
    {"WHEN", FieldType::Date, 8},
    {"ACTIVE", FieldType::Logical, 1},
};

class DbfTest : public ::testing::Test {
 protected:
  std::string path(const char* n = "T.DBF") const { return dir.str() + "/" + n; }
  // Writes a new empty T.DBF and returns it open; the caller owns it, and the table stays in use
  // until the pointer is released.
  std::unique_ptr<Table> make(const std::vector<FieldDef>& f = kFields) {
    Table::create(path(), "T.DBF", f, kToday);
    return Table::open(path(), "T.DBF", kToday);
  }
  TempDir dir;
};

TEST_F(DbfTest, NewTableHasTheDbaseThreeHeader) {
  make().reset();
  const std::string b = file_bytes(path());
  const unsigned hlen = 32 + 32 * 5 + 1;
  ASSERT_EQ(b.size(), hlen + 1);
  EXPECT_EQ(b[0], 0x03);
  EXPECT_EQ(b.substr(1, 3), std::string("\x7e\x0c\x16", 3));  // 2026-12-22
  EXPECT_EQ(u32(b, 4), 0u);
  EXPECT_EQ(u16(b, 8), hlen);
  EXPECT_EQ(u16(b, 10), 1u + 10 + 8 + 3 + 8 + 1);
  EXPECT_EQ(b[29], 0x01);
  EXPECT_EQ(b.substr(32, 11), std::string("NAME\0\0\0\0\0\0\0", 11));
  // The second descriptor, AVG: within its 32 bytes the type is at 11, the width at 16 and the
  // decimals at 17.
  EXPECT_EQ(b[32 + 32 + 11], 'N');
  EXPECT_EQ(b[32 + 32 + 16], 8);
  EXPECT_EQ(b[32 + 32 + 17], 4);
  EXPECT_EQ(b[hlen - 1], 0x0D);
  EXPECT_EQ(b[hlen], 0x1A);
}

// The whole file, every byte, as the dBASE III layout has it: reserved bytes
// zero, names NUL padded, numbers right-aligned, the deleted mark, the end byte.
TEST_F(DbfTest, EveryByteOfASmallTableIsTheDbaseThreeLayout) {
  {
    auto t = make();
    t->append_blank();
    t->set_str("NAME", "Ann");
    t->set_num("AVG", -12.34565);
    t->set_num("GAMES", 7);
    t->set_date("WHEN", *Date::from_ymd(1993, 11, 2));
    t->set_logical("ACTIVE", true);
    t->append_blank();
    t->set_num("AVG", 999.5);
    t->set_num("GAMES", -99);
    t->set_logical("ACTIVE", false);
    t->set_deleted(true);
    t->commit();
  }
  std::string want;
  auto byte = [&](int b) { want.push_back(static_cast<char>(b)); };
  auto zeros = [&](int n) { want.append(static_cast<size_t>(n), '\0'); };
  const int hlen = 32 + 32 * 5 + 1, rlen = 1 + 10 + 8 + 3 + 8 + 1;
  byte(0x03);
  byte(126), byte(12), byte(22);              // 2026-12-22
  byte(2), zeros(3);                          // records
  // Lengths are stored low byte first: 193 is C1 00.
  byte(hlen & 0xFF), byte(hlen >> 8);
  byte(rlen), byte(0);
  zeros(17), byte(0x01), zeros(2);            // reserved, code page 437 at 29
  const struct { const char* name; char type; int width, decimals; } fields[] = {
      {"NAME", 'C', 10, 0}, {"AVG", 'N', 8, 4}, {"GAMES", 'N', 3, 0},
      {"WHEN", 'D', 8, 0}, {"ACTIVE", 'L', 1, 0}};
  for (const auto& f : fields) {
    want += f.name;
    zeros(11 - static_cast<int>(std::strlen(f.name)));
    // With the 11 bytes of the name, 1 + 4 + 1 + 1 + 14 here make 32 for each field.
    byte(f.type), zeros(4), byte(f.width), byte(f.decimals), zeros(14);
  }
  byte(0x0D);
  // The mark, the name padded to 10, the average in 8, the games right-aligned in 3, the date as
  // year, month and day, then T. In the second record the unset NAME and WHEN stay spaces.
  want += " Ann       -12.3457  719931102T";
  want += "*          999.5000-99        F";
  byte(0x1A);
  const std::string got = file_bytes(path());
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(static_cast<unsigned char>(got[i]), static_cast<unsigned char>(want[i])) << "byte " << i;
}

TEST_F(DbfTest, AppendedRecordsAreStoredAndReadBack) {
  auto t = make();
  t->append_blank();
  t->set_str("name", "Ann");
  t->set_num("AVG", 187.33335);
  t->set_num(3, 12);
  t->set_date("WHEN", *Date::from_ymd(1993, 11, 2));
  t->set_logical("ACTIVE", true);
  t->append_blank();  // all blank
  t->set_deleted(true);
  t->flush();

  const std::string b = file_bytes(path());
  const size_t hlen = u16(b, 8), rlen = u16(b, 10);
  EXPECT_EQ(u32(b, 4), 2u);
  EXPECT_EQ(b.substr(hlen, rlen), " Ann       187.3334 1219931102T");
  EXPECT_EQ(b.substr(hlen + rlen, rlen), "*" + std::string(rlen - 1, ' '));
  EXPECT_EQ(b.size(), hlen + 2 * rlen + 1);
  EXPECT_EQ(b.back(), 0x1A);

  t.reset();
  t = Table::open(path(), "T.DBF", kToday);
  EXPECT_EQ(t->rec_count(), 2u);
  // Opening leaves the table on its first record, so no go_to is needed.
  EXPECT_EQ(t->str(1), "Ann       ");
  EXPECT_DOUBLE_EQ(t->num("AVG"), 187.3334);
  EXPECT_EQ(t->date("WHEN"), *Date::from_ymd(1993, 11, 2));
  EXPECT_TRUE(t->logical("ACTIVE"));
  EXPECT_FALSE(t->deleted());
  t->go_to(2);
  EXPECT_TRUE(t->deleted());
  EXPECT_EQ(t->num("AVG"), 0);
  EXPECT_TRUE(t->date("WHEN").blank());
  EXPECT_FALSE(t->logical("ACTIVE"));
  // One past the last of two records is a valid position: recno is the count plus one and the
  // fields read as blank.
  t->go_to(3);
  EXPECT_TRUE(t->past_end());
  EXPECT_EQ(t->recno(), 3u);
  EXPECT_EQ(t->str("NAME"), std::string(10, ' '));
}

TEST_F(DbfTest, ChangingARecordKeepsTheOthers) {
  auto t = make();
  for (int i = 1; i <= 300; ++i) {  // more than one read-ahead window
    t->append_blank();
    t->set_num("GAMES", i);
  }
  t->go_to(150);
  t->set_num("GAMES", 999);
  // Leaving the record and coming back shows that the new value outlives its time as the current
  // record.
  t->go_to(1);
  t->go_to(150);
  EXPECT_EQ(t->num("GAMES"), 999);
  t->go_to(151);
  EXPECT_EQ(t->num("GAMES"), 151);
  for (uint32_t r = 300; r >= 1; --r) {  // backwards over the windows
    t->go_to(r);
    ASSERT_EQ(t->num("GAMES"), r == 150 ? 999 : r);
  }
}

TEST_F(DbfTest, NumbersByPositionReadTheSameAsByName) {
  // N fields of every reading at the end of the record, so that a reading
  // runs up to the last byte of the read-ahead window and of a changed record.
  const std::vector<FieldDef> fields = {
      {"NAME", FieldType::Character, 2}, {"WIDE", FieldType::Numeric, 12, 3},
      {"AVG", FieldType::Numeric, 8, 4}, {"HCAP", FieldType::Numeric, 4},
      {"G", FieldType::Numeric, 1},
  };
  auto t = make(fields);
  // Records are 1 + 2 + 12 + 8 + 4 + 1 = 28 bytes, so 5000 of them take 140000.
  const int n = 5000;  // several windows
  for (int i = 1; i <= n; ++i) {
    t->append_blank();
    t->set_num("WIDE", i * -1.5);
    t->set_num("AVG", i % 7 ? i / 8.0 : 0);
    // Every third record leaves HCAP blank, and the others go no lower than -999, which just fills
    // its width of 4.
    if (i % 3) t->set_num("HCAP", -(i % 1000));
    t->set_num("G", i % 10);
  }
  t->go_to(2);
  t->set_raw("HCAP", " 1 2");  // garbage: 0 both ways
  t->go_to(1);
  t->go_to(3);
  // There is no digit before the point, yet this must read as -0.5.
  t->set_raw("AVG", "  -.5000");
  t->set_deleted(true);  // a changed record is read from its own copy
  for (uint32_t r : {uint32_t(3), uint32_t(1), uint32_t(n), uint32_t(2)}) {
    // Record 3 is still current and just changed, so it is read first, without a go_to that might
    // replace its copy.
    if (r != 3) t->go_to(r);
    for (int f = 2; f <= 5; ++f)
      EXPECT_EQ(t->num(f), t->num(fields[f - 1].name)) << "record " << r << " field " << f;
  }
  EXPECT_EQ(t->num(4), 0);  // record 2: the garbage reads as 0
  t->go_to(3);
  EXPECT_EQ(t->num(3), -0.5);
  t->go_to(1);
  // step_forward returns false when it leaves the last record; adding n then puts r beyond n and
  // ends the loop, with the table past its end.
  for (int r = 1; r <= n; r += t->step_forward() ? 1 : n) {
    ASSERT_EQ(t->recno(), uint32_t(r));
    for (int f = 2; f <= 5; ++f) ASSERT_EQ(t->num(f), t->num(fields[f - 1].name)) << r << " " << f;
    if (r == n) {
      EXPECT_EQ(t->num(4), -(n % 1000));
      EXPECT_EQ(t->num(5), n % 10);
    }
  }
  EXPECT_TRUE(t->past_end());
  EXPECT_EQ(t->num(2), 0);  // the blank record after the end
  EXPECT_EQ(t->num(5), 0);
}

TEST_F(DbfTest, ValueThatDoesNotFitIsAnErrorAndTheFieldKeepsItsValue) {
  auto t = make();
  t->append_blank();
  t->set_num("GAMES", 300);
  try {
    t->set_num("GAMES", 1000);
    // FAIL returns from the test, so the checks after the try run only when the error came.
    FAIL() << "no error";
  } catch (const Failure& f) {
    EXPECT_EQ(f.error().file, "T.DBF");
    EXPECT_NE(f.error().message.find("GAMES"), std::string::npos);
  }
  EXPECT_EQ(t->num("GAMES"), 300);
  EXPECT_EQ(t->raw("GAMES"), "300");
}

TEST_F(DbfTest, WrongFieldsAreErrors) {
  auto t = make();
  t->append_blank();
  EXPECT_THROW(t->num("NOSUCH"), Failure);
  EXPECT_THROW(t->num(0), Failure);
  EXPECT_THROW(t->num(6), Failure);
  EXPECT_THROW(t->num("NAME"), Failure);
  EXPECT_THROW(t->set_date("GAMES", kToday), Failure);
}

TEST_F(DbfTest, CharacterTextIsCutOrPaddedToItsWidth) {
  auto t = make();
  t->append_blank();
  t->set_str("NAME", "Bartholomew Smith");
  EXPECT_EQ(t->str("NAME"), "Bartholome");
  t->set_str("NAME", "\x80\xe9");  // CP437 bytes pass through
  EXPECT_EQ(t->str("NAME"), "\x80\xe9        ");
}

TEST_F(DbfTest, PutConvertsToTheFieldsType) {
  auto t = make();
  t->append_blank();
  // Text is converted to suit the field: " 42" becomes the number 42, eight digits become a date
  // and Y becomes true. A date is not accepted for a number, so the last line throws.
  t->put("GAMES", Value(std::string(" 42")));
  t->put("AVG", Value(150.5));
  t->put("WHEN", Value(std::string("19931102")));
  t->put("ACTIVE", Value(std::string("Y")));
  EXPECT_EQ(t->num("GAMES"), 42);
  EXPECT_EQ(std::get<double>(t->get("AVG")), 150.5);
  EXPECT_EQ(std::get<Date>(t->get("WHEN")), *Date::from_ymd(1993, 11, 2));
  EXPECT_TRUE(std::get<bool>(t->get(5)));
  EXPECT_THROW(t->put("GAMES", Value(kToday)), Failure);
}

TEST_F(DbfTest, ZapLeavesAnEmptyTable) {
  auto t = make();
  for (int i = 0; i < 3; ++i) t->append_blank();
  t->zap();
  EXPECT_EQ(t->rec_count(), 0u);
  EXPECT_TRUE(t->past_end());
  t->flush();
  const std::string b = file_bytes(path());
  // Just the header and the end byte: the three appended records are gone from the file, not only
  // from the count.
  EXPECT_EQ(b.size(), u16(b, 8) + 1u);
  EXPECT_EQ(u32(b, 4), 0u);
  EXPECT_EQ(b.back(), 0x1A);
}

// Outside a transaction a table is made whole under another name and
// renamed over the old one: a crash or a power cut at any disk operation
// leaves the old table or the new, and once made it is on the disk.
TEST_F(DbfTest, ATableMadeOverAnotherIsTheOldOrTheNewWhereverItStops) {
  if (!std::filesystem::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc/self/fd to name the files";
  const test::ScratchDir scratch;
  const std::string at = scratch.str() + "/T.DBF";
  Table::create(at, "T.DBF", kFields, kToday);
  Table::open(at, "T.DBF", kToday)->append_blank();
  const test::Files before = test::snapshot(scratch.str());
  const std::vector<FieldDef> other = {{"CODE", FieldType::Character, 4}};
  const auto step = [&] { Table::create(at, "T.DBF", other, kToday); };
  const uint64_t ops = test::count_writes(step);
  const test::Files after = test::snapshot(scratch.str());
  ASSERT_NE(after, before);
  EXPECT_EQ(test::each_stop_leaves_before_or_after(scratch.str(), before, after, ops, step), "");
}

TEST_F(DbfTest, HeaderStampAndCountFollowChanges) {
  // Created with another date, so that a stamp written by a later step can be told apart: 1999 is
  // 0x63 and 2026 is 0x7E, both counted from 1900.
  Table::create(path(), "T.DBF", kFields, *Date::from_ymd(1999, 1, 2));
  auto t = Table::open(path(), "T.DBF", kToday);
  t.reset();
  EXPECT_EQ(file_bytes(path()).substr(1, 3), std::string("\x63\x01\x02", 3)) << "opening writes nothing";
  t = Table::open(path(), "T.DBF", kToday);
  t->append_blank();
  t->commit();
  const std::string b = file_bytes(path());
  EXPECT_EQ(b.substr(1, 3), std::string("\x7e\x0c\x16", 3));
  EXPECT_EQ(u32(b, 4), 1u);
}

// Text is CP437 and every header written says so: a table whose mark a
// spreadsheet dropped (or changed) is read as CP437 and gets the mark back
// at its next write, so other readers decode its letters again.
TEST_F(DbfTest, EveryHeaderWrittenCarriesTheCp437Mark) {
  for (const unsigned char found : {0x00, 0x03, 0x57, 0x01}) {
    SCOPED_TRACE(static_cast<int>(found));
    {
      auto t = make();
      t->append_blank();
      t->set_str("NAME", "Jos\x82");
    }
    std::string b = file_bytes(path());
    b[29] = static_cast<char>(found);
    write_bytes(path(), b);
    auto t = Table::open(path(), "T.DBF", kToday);
    EXPECT_EQ(t->str("NAME"), "Jos\x82      ") << "read as CP437";
    t.reset();
    EXPECT_EQ(file_bytes(path()), b) << "opening and reading write nothing";
    t = Table::open(path(), "T.DBF", kToday);
    t->set_num("GAMES", 3);
    t->flush();
    EXPECT_EQ(file_bytes(path())[29], 0x01);
    t->zap();
    t->flush();
    EXPECT_EQ(file_bytes(path())[29], 0x01) << "after a zap";
  }
}

TEST_F(DbfTest, HeaderEndingWithAnExtraNulIsAccepted) {
  make().reset();
  std::string b = file_bytes(path());
  const unsigned hlen = u16(b, 8);
  // The NUL sits between the end mark and the records, and the header length grows from 193 to 194
  // to match, which still fits its low byte.
  b.insert(hlen, 1, '\0');
  b[8] = static_cast<char>(hlen + 1);
  write_bytes(path(), b);
  auto t = Table::open(path(), "T.DBF", kToday);
  t->append_blank();
  t->set_str("NAME", "Bo");
  t->flush();
  t.reset();
  t = Table::open(path(), "T.DBF", kToday);
  EXPECT_EQ(t->str("NAME"), "Bo        ");
}

// A header length one byte off passes the other checks but would read
// every record one byte off. The field list fixes where the records start
// (after its end mark, or after the 0x00 some writers add there), so a
// length that says otherwise is refused, records or none; so are records
// whose deleted marks are not where the header says.
TEST_F(DbfTest, RecordsThatDoNotStartWhereTheHeaderSaysAreRefused) {
  struct Case {
    const char* what;
    int records;
    bool padded;         // a 0x00 after the end mark, counted in the length
    int length_off;      // added to the header length
    int damaged_mark;    // record whose mark is made 'X', 0 for none
    const char* refusal; // part of the message, nullptr: opened
  };
  const Case cases[] = {
      {"header one byte long", 3, false, 1, 0, "header length"},
      {"header one byte long, one record", 1, false, 1, 0, "header length"},
      {"header one byte long, no records", 0, false, 1, 0, "header length"},
      {"header one byte short", 3, false, -1, 0, "header length"},
      {"padded header", 3, true, 0, 0, nullptr},
      {"padded header, no records", 0, true, 0, 0, nullptr},
      {"padded header one byte short", 3, true, -1, 0, "header length"},
      {"padded header one byte short, no records", 0, true, -1, 0, "header length"},
      {"padded header one byte long", 3, true, 1, 0, "header length"},
      {"last record's mark", 40, false, 0, 40, "does not start where the header says"},
      {"first record's mark", 40, false, 0, 1, "does not start where the header says"},
      {"sound table", 40, false, 0, 0, nullptr},
      {"no records", 0, false, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      auto t = make();
      for (int i = 0; i < c.records; ++i) {
        t->append_blank();
        t->set_str("NAME", "Ann" + std::to_string(i));
        if (i % 2) t->set_deleted(true);
      }
    }
    std::string b = file_bytes(path());
    unsigned hlen = u16(b, 8);
    const unsigned rlen = u16(b, 10);
    if (c.padded) b.insert(hlen++, 1, '\0');
    if (c.damaged_mark) b[hlen + (c.damaged_mark - 1) * rlen] = 'X';
    b[8] = static_cast<char>(hlen + c.length_off);
    write_bytes(path(), b);
    try {
      auto t = Table::open(path(), "T.DBF", kToday);
      EXPECT_FALSE(c.refusal) << "opened";
      if (c.records) {
        EXPECT_EQ(t->str("NAME"), "Ann0      ");
      }
    } catch (const Failure& f) {
      ASSERT_TRUE(c.refusal) << f.what();
      EXPECT_NE(f.error().message.find(c.refusal), std::string::npos) << f.what();
      EXPECT_TRUE(f.error().damaged_table);
    }
    EXPECT_EQ(file_bytes(path()), b) << "file changed";
  }
}

// What other programs may write and the format allows is read: names in
// lower case, of ten characters, a decimals byte beside a D or L field.
TEST_F(DbfTest, FieldDescriptorsAreReadAsTheFormatHasThem) {
  make().reset();
  std::string b = file_bytes(path());
  b.replace(32, 5, std::string("na_m\0", 5));
  b.replace(32 + 32 * 2, 10, "GAMES_OF_3");
  b[32 + 32 * 3 + 17] = 2;  // WHEN's decimals
  b[32 + 32 * 4 + 17] = 1;  // ACTIVE's
  write_bytes(path(), b);
  auto t = Table::open(path(), "T.DBF", kToday);
  EXPECT_EQ(t->field(1).name, "NA_M");
  EXPECT_EQ(t->field_pos("na_m"), 1);
  EXPECT_EQ(t->field(3).name, "GAMES_OF_3");
  EXPECT_EQ(t->field(4).decimals, 0);
  EXPECT_EQ(t->field(5).decimals, 0);
}

// Every damaged file is refused with its name in the message, and is not
// written. Only a file that ends inside its own header holds no record (and
// may be made again); one with any record bytes in it never counts as that.
TEST_F(DbfTest, DamagedTablesAreRefusedUntouched) {
  {
    auto t = make();
    for (int i = 0; i < 3; ++i) t->append_blank();
  }
  const std::string good = file_bytes(path());
  const unsigned hlen = u16(good, 8), rlen = u16(good, 10);
  struct Case {
    const char* what;
    std::string bytes;
    bool holds_none = false;
  };
  auto with = [&](size_t at, char c) {
    std::string b = good;
    b[at] = c;
    return b;
  };
  const Case cases[] = {
      {"empty file", "", true},
      {"shorter than a header", good.substr(0, 20), true},
      {"cut inside the header", good.substr(0, 100), true},
      {"cut just before the end of fields", good.substr(0, hlen - 1), true},
      {"zeros where the header should be", std::string(good.size(), '\0'), true},
      {"cut inside the records", good.substr(0, hlen + rlen + 5)},
      {"count beyond the file", with(4, 9)},
      {"header length too long", with(8, static_cast<char>(hlen + 32))},
      {"header length too short", with(8, static_cast<char>(hlen - 32))},
      {"record length off by one", with(10, static_cast<char>(rlen + 1))},
      {"foreign version byte", with(0, 0x30)},
      {"no end of fields", with(hlen - 1, 'X')},
      {"end of fields blanked", with(hlen - 1, '\0')},
      {"unknown field type", with(32 + 11, 'Q')},
      {"date field of odd width", with(32 + 3 * 32 + 16, 6)},
      // What no field name holds (the check and the repair read the same).
      {"a name with a hyphen", with(32 + 1, '-')},
      {"a name with a byte above 0x7F", with(32 + 1, static_cast<char>(0xC9))},
      {"a name of 11 characters", [&] {
         std::string b = good;
         b.replace(32, 11, "NAMEISLONGX");
         return b;
       }()},
      {"a field without a name", with(32, '\0')},
  };
  for (const Case& c : cases) {
    write_bytes(path(), c.bytes);
    try {
      Table::open(path(), "T.DBF", kToday);
      ADD_FAILURE() << c.what << ": opened";
    } catch (const Failure& f) {
      EXPECT_EQ(f.error().file, "T.DBF") << c.what;
      EXPECT_EQ(f.error().operation, "open") << c.what;
      EXPECT_FALSE(f.error().message.empty()) << c.what;
    }
    EXPECT_EQ(file_bytes(path()), c.bytes) << c.what << ": file changed";
    EXPECT_EQ(Table::cannot_hold_records(path()), c.holds_none) << c.what;
  }
}

TEST_F(DbfTest, GarbageInFieldsReadsAsEmpty) {
  {
    auto t = make();
    t->append_blank();
  }
  std::string b = file_bytes(path());
  const unsigned hlen = u16(b, 8);
  b.replace(hlen + 11, 8, "********");  // AVG
  b.replace(hlen + 19, 3, "1x3");       // GAMES
  b.replace(hlen + 22, 8, "19931341");  // WHEN
  b[hlen + 30] = '?';                   // ACTIVE
  write_bytes(path(), b);
  auto t = Table::open(path(), "T.DBF", kToday);
  EXPECT_EQ(t->num("AVG"), 0);
  EXPECT_EQ(t->num("GAMES"), 0);
  EXPECT_TRUE(t->date("WHEN").blank());
  EXPECT_FALSE(t->logical("ACTIVE"));
}

TEST_F(DbfTest, SecondOpenIsRefusedAsInUse) {
  auto t = make();
  try {
    Table::open(path(), "T.DBF", kToday);
    FAIL() << "opened twice";
  } catch (const Failure& f) {
    EXPECT_NE(f.error().message.find("in use by another copy of Laneroll"), std::string::npos);
  }
  // Creating would overwrite the file, so it too is refused as long as t holds the table.
  EXPECT_THROW(Table::create(path(), "T.DBF", kFields, kToday), Failure) << "not emptied under its user";
}

TEST_F(DbfTest, AnotherProcessIsRefused) {
  auto t = make();
  t->append_blank();
  t->flush();
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // The child reports by its exit code: 0 if it opened the table, 3 if it was refused as in use, 2
  // for another Failure. _exit ends it at once, so its copy of t is not destroyed and the
  // remaining tests do not run a second time.
  if (pid == 0) {
    int code = 0;
    try {
      Table::open(path(), "T.DBF", kToday);
    } catch (const Failure& f) {
      code = f.error().message.find("in use") != std::string::npos ? 3 : 2;
    }
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  // The table has to stay open until the child has been waited for.
  t.reset();
}

TEST_F(DbfTest, BadLayoutsAreNotCreated) {
  // In order: no fields, a name of 12 characters, a width of 0, a number 20 wide, a date that is
  // not 8 wide, and two names that differ only in case.
  const std::vector<std::vector<FieldDef>> bad = {
      {},
      {{"TOOLONGNAME1", FieldType::Character, 5}},
      {{"A", FieldType::Character, 0}},
      {{"A", FieldType::Numeric, 20}},
      {{"A", FieldType::Date, 6}},
      {{"A", FieldType::Character, 3}, {"a", FieldType::Numeric, 3}},
  };
  for (const auto& f : bad) EXPECT_THROW(Table::create(path(), "T.DBF", f, kToday), Failure);
}

TEST_F(DbfTest, MemosAreStoredInTheDbt) {
  const std::vector<FieldDef> f = {{"PROC", FieldType::Character, 10},
                                   {"TEXT", FieldType::Memo, 10}};
  auto t = make(f);
  const std::string longer(1500, 'x');
  t->append_blank();
  t->set_str("TEXT", "Short help");
  t->append_blank();
  t->set_str("TEXT", longer);
  t->append_blank();  // no memo
  t->flush();
  t.reset();
  EXPECT_EQ(file_bytes(path())[0], static_cast<char>(0x83));
  const std::string dbt = file_bytes(path("T.DBT"));
  // The first four bytes give the next free block; blocks have 512 bytes and block 0 is the
  // header. The short text fits in one block, while 1500 characters need three, which hold 1536.
  EXPECT_EQ(u32(dbt, 0), 5u);  // blocks 1 and 2-4 in use
  EXPECT_EQ(dbt.substr(512, 12), "Short help\x1a\x1a");
  EXPECT_EQ(dbt.size(), 5u * 512);

  t = Table::open(path(), "T.DBF", kToday);
  EXPECT_EQ(t->str("TEXT"), "Short help");
  EXPECT_EQ(t->raw("TEXT"), "         1");
  t->go_to(2);
  EXPECT_EQ(t->str("TEXT"), longer);
  t->set_str("TEXT", "now short");  // fits where it was
  EXPECT_EQ(t->raw("TEXT"), "         2");
  t->go_to(1);
  // 600 characters need two blocks, and block 2 belongs to the other memo, so the text moves to
  // the end, at block 5.
  t->set_str("TEXT", std::string(600, 'y'));  // outgrows its block
  EXPECT_EQ(t->raw("TEXT"), "         5");
  t->go_to(3);
  EXPECT_EQ(t->str("TEXT"), "");
  EXPECT_EQ(t->raw("TEXT"), "          ");
  t->go_to(2);
  EXPECT_EQ(t->str("TEXT"), "now short");
}

TEST_F(DbfTest, MemoTextHoldingTheEndMarkIsRefusedAndTheOldTextKept) {
  auto t = make({{"TEXT", FieldType::Memo, 10}});
  t->append_blank();
  t->set_str("TEXT", "kept");
  // 0x1A ends a memo, so text stored with one inside would be cut there when read back.
  EXPECT_THROW(t->set_str("TEXT", std::string("up \x1A down")), Failure);
  t->flush();
  t.reset();
  t = Table::open(path(), "T.DBF", kToday);
  EXPECT_EQ(t->str("TEXT"), "kept");
}

TEST_F(DbfTest, MemoHeaderThatPointsIntoOldMemosIsNotTrusted) {
  make({{"TEXT", FieldType::Memo, 10}}).reset();
  {
    auto t = Table::open(path(), "T.DBF", kToday);
    t->append_blank();
    t->set_str("TEXT", "keep me");
  }
  // Block 1 holds the old memo, and block 127 is far beyond the end of the file. Either way the
  // new text must go right after the last block in use: block 2 in the first pass, block 3 in the
  // second.
  for (const char next_free : {'\x01', '\x7f'}) {
    std::string dbt = file_bytes(path("T.DBT"));
    dbt[0] = next_free;
    write_bytes(path("T.DBT"), dbt);
    auto t = Table::open(path(), "T.DBF", kToday);
    t->append_blank();
    t->set_str("TEXT", "new");
    t->go_to(1);
    EXPECT_EQ(t->str("TEXT"), "keep me");
    t->go_to(t->rec_count());
    EXPECT_EQ(t->str("TEXT"), "new");
  }
  // The header and three memos of one block each; believing 0x7F would have left a gap.
  EXPECT_EQ(file_bytes(path("T.DBT")).size(), 4u * 512) << "no hole left";
}

// A memo cut short at the end of its file (no end mark: it reads as one
// whole block) is rewritten where it stood only if the blocks it then needs
// are its own; otherwise the next new memo would land inside it.
TEST_F(DbfTest, MemoWithoutItsEndMarkIsNotRewrittenOverTheNextMemo) {
  make({{"TEXT", FieldType::Memo, 10}}).reset();
  {
    auto t = Table::open(path(), "T.DBF", kToday);
    t->append_blank();
    t->set_str("TEXT", "short");
  }
  std::string dbt = file_bytes(path("T.DBT"));
  dbt.resize(1024);
  std::fill(dbt.begin() + 512, dbt.end(), 'm');  // block 1 full, no end mark
  write_bytes(path("T.DBT"), dbt);
  const std::string whole(512, 'm');
  {
    auto t = Table::open(path(), "T.DBF", kToday);
    t->go_to(1);
    ASSERT_EQ(t->str("TEXT"), whole);
    // 512 characters plus an end mark run on into block 2. Written in place, they would share that
    // block with the next memo.
    t->set_str("TEXT", whole);  // the same text again: now it needs two blocks
    t->append_blank();
    t->set_str("TEXT", "next");
    t->go_to(1);
    EXPECT_EQ(t->str("TEXT"), whole);
    t->go_to(2);
    EXPECT_EQ(t->str("TEXT"), "next");
  }
  // Opened again, so that the texts come from the files and not from the earlier table's memory.
  auto t = Table::open(path(), "T.DBF", kToday);
  t->go_to(1);
  EXPECT_EQ(t->str("TEXT"), whole);
  t->go_to(2);
  EXPECT_EQ(t->str("TEXT"), "next");
}

TEST_F(DbfTest, MissingMemoFileIsRefused) {
  make({{"TEXT", FieldType::Memo, 10}}).reset();
  std::remove(path("T.DBT").c_str());
  // The header still declares the memo field, so the DBT is required even though the table has no
  // records.
  EXPECT_THROW(Table::open(path(), "T.DBF", kToday), Failure);
}

}  // namespace
}  // namespace lr
