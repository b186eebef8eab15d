// Our tables read by the independent readers with the same values, and
// tables they write read by us.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/table/workarea.h"
#include "readers.h"
#include "support/session.h"

namespace lr {
namespace {

using test::have_perl_module;
using test::have_python_module;
using test::kPython;
using test::run_script;

// Checks that table files pass both ways between this program's work areas and three independent
// readers: two Python modules and a Perl one. In the reading tests the fixture writes one fixed
// league table and closes it, a script in another process prints a line per record, and those
// lines are compared with the expected list. The other direction lets a script create the table,
// which the work areas then read, extend and hand back. One more test strips the code-page mark
// and watches a later write restore it. A test whose reader is not installed is skipped, not
// failed.
const std::vector<FieldDef> kFields = {
    {"NAME", FieldType::Character, 12}, {"AVG", FieldType::Numeric, 8, 4},
    {"GAMES", FieldType::Numeric, 3},   {"DIFF", FieldType::Numeric, 5, 1},
    {"WHEN", FieldType::Date, 8},       {"OK", FieldType::Logical, 1},
    {"NOTE", FieldType::Memo, 10},
};

// One line per record in file order: deleted flag, name bytes in hex,
// the numbers to four places, the date, the logical, memo length and text.
const std::vector<std::string> kExpected = {
    "0|416e6e2082|187.3333|45.0000|-2.5000|19931102|T|17:Help text\\r\\nline 2",
    "1|426f62|0.0000|0.0000|0.0000||F|0:",
    "0|4379|200.0000|300.0000|0.1000|20261222|F|1500:xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
};

// Gives each test a temporary directory and work areas that point at it, with a fixed date as
// today, so results do not depend on the day of the run. The work areas are declared after the
// directory and so destroyed before it.
class Interop : public ::testing::Test {
 protected:
  Interop() : areas([] { return *Date::from_ymd(2026, 12, 22); }) {
    areas.set_data_directory(dir.str());
  }
  std::string table_path() const { return dir.str() + "/LEAGUE.DBF"; }

  // Writes the three records behind the expected lines and closes the table, so the caller can
  // start a reader at once. A change to a row here needs the matching change in the expected list.
  void write_ours() {
    areas.create_table("LEAGUE", kFields);
    WorkArea& w = areas.use("LEAGUE");
    struct Row {
      const char* name;
      double avg, games, diff;
      Date when;
      bool ok;
      std::string note;
      bool deleted;
    };
    // The rows are picked for their edges: 187.33333 is cut to the four decimals of AVG, 300 fills
    // all three digits of GAMES, Bob has a blank date and an empty memo and is deleted, and "Help
    // text\r\nline 2" counts 9 + 2 + 6 = 17 bytes. Of the 1500-byte memo the readers print the
    // full length but only 30 characters.
    const Row rows[] = {
        {"Ann \x82", 187.33333, 45, -2.5, *Date::from_ymd(1993, 11, 2), true, "Help text\r\nline 2", false},
        {"Bob", 0, 0, 0, Date{}, false, "", true},
        {"Cy", 200, 300, 0.1, *Date::from_ymd(2026, 12, 22), false, std::string(1500, 'x'), false},
    };
    for (const Row& r : rows) {
      w.append_blank();
      w.set_str("NAME", r.name);
      w.set_num("AVG", r.avg);
      w.set_num("GAMES", r.games);
      w.set_num("DIFF", r.diff);
      w.set_date("WHEN", r.when);
      w.set_logical("OK", r.ok);
      w.set_str("NOTE", r.note);
      w.set_deleted(r.deleted);
    }
    // The readers are separate processes that open the file by its path, so the table is closed
    // before they start.
    areas.close_all();
  }

  // Splits at newlines without adding an empty entry for a final one: "a\nb\n" gives "a" and "b".
  // A last line with no newline is kept, and empty output gives an empty list.
  static std::vector<std::string> lines(const std::string& out) {
    std::vector<std::string> v;
    size_t at = 0;
    while (at < out.size()) {
      const size_t nl = out.find('\n', at);
      v.push_back(out.substr(at, nl - at));
      if (nl == std::string::npos) break;
      at = nl + 1;
    }
    return v;
  }

  test::TempDir dir;
  WorkAreas areas;
};

// Shared by both Python readers: turns one record into the expected line.
const char* kPythonLine = R"(
def fmt_num(v):
    return '%.4f' % (v if v is not None else 0)
def fmt_date(v):
    return v.strftime('%Y%m%d') if v else ''
def fmt_bool(v):
    return {True: 'T', False: 'F', None: '?'}[v]
def fmt_memo(v):
    v = v or ''
    return '%d:%s' % (len(v), v.replace('\r', '\\r').replace('\n', '\\n')[:30])
def line(deleted, r):
    return '|'.join(['1' if deleted else '0', r[0].rstrip().encode('cp437').hex(),
                     fmt_num(r[1]), fmt_num(r[2]), fmt_num(r[3]), fmt_date(r[4]),
                     fmt_bool(r[5]), fmt_memo(r[6])])
)";

TEST_F(Interop, PythonDbfReadsOurTable) {
  if (!have_python_module("dbf")) GTEST_SKIP() << "python3-dbf is not installed";
  write_ours();
  const std::string script = std::string("import sys, dbf\n") + kPythonLine + R"(
t = dbf.Table(sys.argv[1])
t.open(dbf.READ_ONLY)
print(t.codepage.name if hasattr(t.codepage, 'name') else t.codepage, file=sys.stderr)
for rec in t:
    print(line(dbf.is_deleted(rec), [rec[i] for i in range(7)]))
)";
  const auto r = run_script(kPython, dir.str() + "/read.py", script, table_path());
  ASSERT_EQ(r.status, 0) << r.out;
  auto got = lines(r.out);
  // Erasing the first element of an empty list is undefined, so the test stops here if the script
  // printed nothing.
  ASSERT_FALSE(got.empty());
  got.erase(got.begin());  // the code page line
  EXPECT_EQ(got, kExpected) << r.out;
}

TEST_F(Interop, DbfreadReadsOurTable) {
  if (!have_python_module("dbfread")) GTEST_SKIP() << "python3-dbfread is not installed";
  write_ours();
  // Strict decoding makes the script fail on a byte it cannot decode, where a lenient mode would
  // hide it. The script also checks field names and their order before printing.
  const std::string script = std::string("import sys, dbfread\n") + kPythonLine + R"(
t = dbfread.DBF(sys.argv[1], encoding='cp437', char_decode_errors='strict')
names = ['NAME', 'AVG', 'GAMES', 'DIFF', 'WHEN', 'OK', 'NOTE']
assert t.field_names == names, t.field_names
for rec in t:
    print(line(False, [rec[n] for n in names]))
for rec in t.deleted:
    print(line(True, [rec[n] for n in names]))
)";
  const auto r = run_script(kPython, dir.str() + "/read.py", script, table_path());
  ASSERT_EQ(r.status, 0) << r.out;
  // dbfread lists the live records first, then the deleted ones.
  EXPECT_EQ(lines(r.out), (std::vector<std::string>{kExpected[0], kExpected[2], kExpected[1]}));
}

// This reader returns deleted records in their place with a flag, so its lines match the expected
// list in file order. It prints the name's raw bytes in hex with no decoding step.
TEST_F(Interop, PerlXbaseReadsOurTable) {
  if (!have_perl_module("XBase")) GTEST_SKIP() << "libdbd-xbase-perl is not installed";
  write_ours();
  const std::string script = R"(
use strict; use warnings; use XBase;
my $t = XBase->new($ARGV[0]) or die XBase->errstr;
die "fields" unless join(',', $t->field_names) eq 'NAME,AVG,GAMES,DIFF,WHEN,OK,NOTE';
for my $i (0 .. $t->last_record) {
    my ($del, $name, $avg, $games, $diff, $when, $ok, $note) = $t->get_record($i);
    $name =~ s/\s+$//;
    $note = '' unless defined $note;
    my $short = substr($note, 0, 30);
    $short =~ s/\r/\\r/g; $short =~ s/\n/\\n/g;
    printf "%s|%s|%.4f|%.4f|%.4f|%s|%s|%d:%s\n", $del ? 1 : 0, unpack('H*', $name),
        $avg // 0, $games // 0, $diff // 0, $when // '',
        !defined $ok ? '?' : $ok ? 'T' : 'F', length $note, $short;
}
)";
  const auto r = run_script("perl", dir.str() + "/read.pl", script, table_path());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(lines(r.out), kExpected) << r.out;
}

// A table written back without its code-page mark (as a spreadsheet may):
// python3-dbf then takes the text as ASCII and cannot read "Ann \x82"; our
// next write puts the mark back and it reads the letter again.
TEST_F(Interop, ACodePageMarkDroppedByAnotherProgramIsPutBackByOurNextWrite) {
  if (!have_python_module("dbf")) GTEST_SKIP() << "python3-dbf is not installed";
  write_ours();
  std::string b = test::file_bytes(table_path());
  // Byte 29 of the header holds the code-page mark; zero means none is given.
  b[29] = 0x00;
  test::write_bytes(table_path(), b);
  const std::string read = R"(
import sys, dbf
t = dbf.Table(sys.argv[1])
t.open(dbf.READ_ONLY)
print(t[0][0].rstrip().encode('utf-8').hex())
)";
  // The read has to fail first, or the success further down would prove nothing about our write.
  EXPECT_NE(run_script(kPython, dir.str() + "/read.py", read, table_path()).status, 0) << "the fault itself";
  WorkArea& w = areas.use("LEAGUE");
  // Record 3 is changed while the script reads the first one, so the name becomes readable through
  // the header alone, not because its own record was rewritten.
  w.go_to(3);
  w.set_num("GAMES", 299);
  areas.close_all();
  const auto r = run_script(kPython, dir.str() + "/read.py", read, table_path());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "416e6e20c3a9\n") << "Ann \u00e9";
}

// The script's table has no DIFF field, unlike ours, which makes NOTE the sixth field, index 5 in
// the check script. Its second record sets only the name, to show how we read fields left blank,
// and its third is marked deleted.
TEST_F(Interop, WeReadATableWrittenByPythonDbf) {
  if (!have_python_module("dbf")) GTEST_SKIP() << "python3-dbf is not installed";
  const std::string script = R"(
import sys, dbf
t = dbf.Table(sys.argv[1], 'NAME C(12); AVG N(8,4); GAMES N(3,0); WHEN D; OK L; NOTE M',
              dbf_type='db3', codepage='cp437')
t.open(dbf.READ_WRITE)
t.append(('Ann \u00e9', 187.5, 45, dbf.Date(1993, 11, 2), True, 'memo text'))
t.append({'name': 'Blank'})
t.append(('Del', 1.25, 7, None, False, ''))
dbf.delete(t[2])
t.close()
)";
  const auto r = run_script(kPython, dir.str() + "/write.py", script, table_path());
  ASSERT_EQ(r.status, 0) << r.out;

  // The lower-case name has to find LEAGUE.DBF.
  WorkArea& w = areas.use("league");
  ASSERT_EQ(w.rec_count(), 3u);
  // Character fields come back padded to their width: five bytes of text and seven spaces make 12.
  EXPECT_EQ(w.str("NAME"), "Ann \x82       ");
  // 187.5 and 1.25 are exact in binary, so plain equality is enough.
  EXPECT_EQ(w.num("AVG"), 187.5);
  EXPECT_EQ(w.num("GAMES"), 45);
  EXPECT_EQ(w.date("WHEN"), *Date::from_ymd(1993, 11, 2));
  EXPECT_TRUE(w.logical("OK"));
  EXPECT_EQ(w.str("NOTE"), "memo text");
  w.skip();
  EXPECT_EQ(w.str("NAME").substr(0, 5), "Blank");
  EXPECT_EQ(w.num("AVG"), 0) << "blank number";
  EXPECT_TRUE(w.date("WHEN").blank());
  EXPECT_FALSE(w.logical("OK")) << "unknown logical";
  EXPECT_EQ(w.str("NOTE"), "");
  w.skip();
  EXPECT_TRUE(w.eof()) << "the deleted record is hidden";
  // Going to a record by number reaches a deleted one that skipping passes over.
  w.go_to(3);
  EXPECT_TRUE(w.deleted());
  EXPECT_EQ(w.num("AVG"), 1.25);

  // And we can go on writing it: python3-dbf still reads it afterwards.
  w.append_blank();
  w.set_str("NAME", "Added");
  w.set_str("NOTE", "second memo");
  areas.close_all();
  const std::string check = R"(
import sys, dbf
t = dbf.Table(sys.argv[1])
t.open(dbf.READ_ONLY)
print(len(t), t[3][0].rstrip(), t[3][5], t[0][5], dbf.is_deleted(t[2]))
)";
  const auto c = run_script(kPython, dir.str() + "/check.py", check, table_path());
  ASSERT_EQ(c.status, 0) << c.out;
  // The count of 4 includes the deleted record, and the first record's memo must survive the
  // adding of a second one.
  EXPECT_EQ(c.out, "4 Added second memo memo text True\n");
}

}  // namespace
}  // namespace lr
