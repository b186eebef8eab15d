// Tables of earlier layouts, written by another program, opened by field
// count and carried into the current layout by field name.

#include <gtest/gtest.h>

#include "db/tables.h"
#include "platform/table/readers.h"
#include "support/session.h"

namespace lr {
namespace {

// Builds the field list in the form the Python dbf module takes, such as "BNO N(4,0); BNAME C(30);
// BLUDATE D". Only character and numeric fields carry a size; dates and logicals have a fixed one.
std::string python_layout(const std::vector<FieldDef>& fields) {
  std::string s;
  for (const FieldDef& f : fields) {
    if (!s.empty()) s += "; ";
    s += f.name + " " + static_cast<char>(f.type);
    if (f.type == FieldType::Character) s += "(" + std::to_string(f.width) + ")";
    if (f.type == FieldType::Numeric)
      s += "(" + std::to_string(f.width) + "," + std::to_string(f.decimals) + ")";
  }
  return s;
}

TEST(OldLayouts, TwentyTwoFieldBowlerFromPythonDbfCarriesOver) {
  if (!test::have_python_module("dbf")) GTEST_SKIP() << "python3-dbf is not installed";
  test::TempDir dir;
  test::Session s;
  s.tables().set_data_directory(dir.str());
  const std::string script = R"(
import sys, dbf
t = dbf.Table(sys.argv[1], sys.argv[2], dbf_type='db3', codepage='cp437')
t.open(dbf.READ_WRITE)
t.append({'bno': 1, 'bname': 'Ann Smith', 'bavg': 187.3333, 'bludate': dbf.Date(1993, 11, 2),
          'btype': 'R', 'bstartavg': 180.5})
t.append({'bno': 2, 'bname': 'Gone'})
t.append({'bno': 3, 'bname': 'Cy', 'bngames': 12})
dbf.delete(t[1])
t.close()
)";
  // The field list contains spaces, semicolons and parentheses, so it is quoted to reach the
  // script whole as its second argument.
  const auto r = test::run_script(test::kPython, dir.str() + "/old.py", script,
                                  dir.str() + "/bowler.dbf '" +
                                      python_layout(first_fields(bowler_fields(), 22)) + "'");
  ASSERT_EQ(r.status, 0) << r.out;

  s.tables().set_hide_deleted(false);  // conversions carry every record
  WorkArea& old = s.tables().use("BOWLER");
  ASSERT_EQ(old.field_count(), 22);
  // The old records are set aside under another name because CRMEMDB writes an empty BOWLER table
  // in the same directory.
  old.copy_to("OLDM$$$$");
  s.tables().close_all();
  CRMEMDB();
  WorkArea& b = s.tables().use("BOWLER");
  b.append_from("OLDM$$$$");
  ASSERT_EQ(b.field_count(), 29);
  // The count of three includes the record the script deleted; Python's t[1] counts from 0 and is
  // record 2 here.
  ASSERT_EQ(b.rec_count(), 3u);
  b.go_to(1);
  EXPECT_EQ(b.str("BNAME").substr(0, 9), "Ann Smith");
  EXPECT_EQ(b.num("BAVG"), 187.3333);
  EXPECT_EQ(b.num("BSTARTAVG"), 180.5);
  EXPECT_EQ(b.date("BLUDATE"), *Date::from_ymd(1993, 11, 2));
  EXPECT_EQ(b.str("BTYPE"), "R");
  // The old table ends at BSTARTAVG, field 22 of 29. Appending gives the seven later fields no
  // starting values, so BLOGAME reads 0 here and not the 999 that fill_new_bowler stores.
  EXPECT_EQ(b.num("BLOGAME"), 0) << "fields new to the layout start empty";
  EXPECT_EQ(b.str("BABCWIBCNO"), std::string(9, ' '));
  b.go_to(2);
  EXPECT_TRUE(b.deleted()) << "marks carried over, numbers kept";
  EXPECT_EQ(b.num("BNO"), 2);
  b.go_to(3);
  EXPECT_EQ(b.num("BNGAMES"), 12);
  EXPECT_FALSE(b.deleted());
}

}  // namespace
}  // namespace lr
