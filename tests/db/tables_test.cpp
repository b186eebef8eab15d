/*
 * Checks the tables a new league starts with: the layouts the creation routines write, the values
 * the fill routines put into a fresh record, and finding or copying such records. Each test has
 * its own directory, set before a table is created because the creation routines take no path. A
 * fill routine works on the record the area stands on, so append_blank comes first. Raw field text
 * is compared where the number alone would not show how it was stored.
 */
#include "db/tables.h"

#include <gtest/gtest.h>


#include "db/ft_field.h"
#include "platform/core/error.h"
#include "support/session.h"

namespace lr {
namespace {

class LeagueTables : public ::testing::Test {
 protected:
  LeagueTables() { s.tables().set_data_directory(dir.str()); }
  test::TempDir dir;
  test::Session s;
};

// "NAME T<width>.<decimals>" for every field in order.
std::string signature(const std::vector<FieldDef>& fields) {
  // The order of the fields is part of the result, so moving a field fails the comparison just as
  // a changed width does.
  std::string s;
  for (const FieldDef& f : fields) {
    if (!s.empty()) s += ' ';
    s += f.name + " " + static_cast<char>(f.type) + std::to_string(f.width) + "." +
         std::to_string(f.decimals);
  }
  return s;
}

TEST_F(LeagueTables, CreationRoutinesWriteEmptyTablesOfTheLayouts) {
  struct Case {
    void (*create)();
    const char* alias;
    const char* layout;
  };
  // Adjacent string pieces join into one layout, so the space that ends a piece separates a field
  // from the next or a name from its type, as in "BLUDATE " and "D8.0".
  const Case cases[] = {
      {CRMEMDB, "BOWLER",
       "BNO N4.0 BNAME C30.0 BSTREET C30.0 BCITYPROV C30.0 BPOSTALCD C10.0 BHAREACD N3.0 "
       "BHPHONE N7.0 BWAREACD N3.0 BWPHONE N7.0 BWEXT N4.0 BAVG N8.4 BHCAP N4.0 BLUDATE "
       "D8.0 BTYPE C1.0 BSEX C1.0 BTEAMNO N4.0 BNGAMES N3.0 BHIGAME N3.0 BHISERIES N4.0 "
       "BHIGAMEH N3.0 BHISERIESH N4.0 BSTARTAVG N5.1 BLYRHCAP N4.0 BLOGAME N3.0 BLOGAMEH "
       "N3.0 BLOSERIES N4.0 BLOSERIESH N4.0 BABCWIBCNO C9.0 BPOSITION N1.0"},
      {CRTEAMDB, "TEAM",
       "TNO N4.0 TNAME C30.0 TAVG N6.2 THCAP N6.2 TPTSQ1 N6.2 TPTSQ2 N6.2 TPTSQ3 N6.2 "
       "TPTSQ4 N6.2 TPTSYTD N7.2 TLUDATE D8.0 THIGAME N4.0 THIGAMEH N4.0 THISERIES N4.0 "
       "THISERIESH N4.0 TLOGAME N4.0 TLOGAMEH N4.0 TLOSERIES N4.0 TLOSERIESH N4.0"},
      {CRSCDB, "SCORES",
       "SDATE D8.0 SGTYPE C1.0 SBNO N4.0 STNO N4.0 SSCORE1 N3.0 SSCORE2 N3.0 SSCORE3 "
       "N3.0 SHCAP N4.0 SSTYPE1 C1.0 SSTYPE2 C1.0 SSTYPE3 C1.0 SPOSITION N1.0"},
      {CRTSCDB, "TSCORES",
       "TSDATE D8.0 TSGTYPE C1.0 TSTNO N4.0 TSCORE1 N4.0 TSCORE2 N4.0 TSCORE3 N4.0 "
       "TSHCAP N4.0 TSERIES N5.0 TSERIESH N5.0 TSPOINTS N6.2 TSPOINTS1 N5.2 TSPOINTS2 "
       "N5.2 TSPOINTS3 N5.2 TSPOINTSB N5.2"},
      {CRAWARDDB, "AWARDS",
       "ADATE D8.0 AGTYPE C1.0 ABNO N4.0 ASCORE1 N4.0 ASCORE2 N4.0 ASCORE3 N4.0 AAVG "
       "N8.4 AHCAP N4.0 AGAMES N3.0 ASERIES N5.0 ASERIESH N5.0 AAWARD C40.0"},
      {CRRULEDB, "RULES",
       "LNAME C30.0 JDAVG N6.2 SCRMARK N3.0 SCRPERCENT N6.2 MISPERCENT N6.2 LMPERTEAM "
       "N2.0 BKUPDRIVE C2.0 BKUPPATH C40.0 MINPERTEAM N2.0 MISSPINS N3.0 ALLOWPBQT L1.0 "
       "ALLOWSPQT L1.0 SNRLEAGUE L1.0 PAGESIZE N3.0 MINHCAP N4.0 PRNPORT N1.0 ESTABAVG "
       "N3.0 DFLTAVGM N3.0 DFLTAVGF N3.0"},
  };
  for (const Case& c : cases) {
    c.create();
    WorkArea& w = s.tables().use(c.alias);
    EXPECT_EQ(signature(w.table().fields()), c.layout) << c.alias;
    EXPECT_EQ(w.rec_count(), 0u) << c.alias;
  }
  EXPECT_FALSE(s.tables().exists("SCORESD", ".NTX")) << "no index is created";
}

TEST_F(LeagueTables, NewRulesRecordHoldsTheStartingValues) {
  CRRULEDB();
  WorkArea& r = s.tables().use("RULES");
  r.append_blank();
  fill_new_rules(r);
  r.commit();
  r.go_top();
  EXPECT_EQ(r.str("LNAME"), std::string(30, ' '));
  EXPECT_EQ(r.num("JDAVG"), 120);
  EXPECT_EQ(r.num("SCRMARK"), 200);
  // SCRPERCENT is six wide with two decimals, so 90 is stored right-aligned as " 90.00".
  EXPECT_EQ(r.table().raw("SCRPERCENT"), " 90.00");
  EXPECT_EQ(r.table().raw("MISPERCENT"), " 90.00");
  EXPECT_EQ(r.num("LMPERTEAM"), 5);
  EXPECT_EQ(r.str("BKUPDRIVE"), "B:");
  EXPECT_EQ(r.str("BKUPPATH"), std::string(40, ' '));
  EXPECT_EQ(r.num("MINPERTEAM"), 3);
  // The raw letter tells a stored F from a field left blank.
  EXPECT_EQ(r.table().raw("ALLOWPBQT"), "F");
  EXPECT_FALSE(r.logical("SNRLEAGUE"));
  EXPECT_EQ(r.num("PAGESIZE"), 62);
  // A numeric field never filled in would end in a blank, so a last character of 0 shows that a
  // zero was written.
  for (const char* f : {"MISSPINS", "MINHCAP", "PRNPORT", "ESTABAVG", "DFLTAVGM", "DFLTAVGF"})
    EXPECT_EQ(r.table().raw(f).back(), '0') << f;
}

TEST_F(LeagueTables, NewMembersAndTeamsAreNumberedByRecord) {
  CRMEMDB();
  CRTEAMDB();
  WorkArea& b = s.tables().use("BOWLER");
  for (int i = 0; i < 3; ++i) {
    b.append_blank();
    fill_new_bowler(b, s.clock().today());
  }
  // The area still stands on the last record appended, so this is the third member's number.
  EXPECT_EQ(b.num("BNO"), 3);
  EXPECT_EQ(b.num("BLOGAME"), 999);
  EXPECT_EQ(b.num("BLOSERIESH"), 9999);
  EXPECT_EQ(b.num("BAVG"), 0);
  // Eight characters with four decimals: two blanks, then 0.0000.
  EXPECT_EQ(b.table().raw("BAVG"), "  0.0000");
  EXPECT_EQ(b.date("BLUDATE"), s.clock().today());

  WorkArea& t = s.tables().use("TEAM");
  for (int i = 0; i < 2; ++i) {
    t.append_blank();
    fill_new_team(t, s.clock().today());
  }
  // The mark goes on the current record, which is the second one after the loop. It stays in the
  // table, so the next append becomes record 3 and takes that number.
  t.set_deleted(true);  // team 2 deleted
  t.append_blank();
  fill_new_team(t, s.clock().today());
  EXPECT_EQ(t.num("TNO"), 3) << "a deleted team's number is not reused";
  EXPECT_EQ(t.num("TLOSERIESH"), 9999);
  EXPECT_EQ(t.num("TPTSYTD"), 0);

  EXPECT_EQ(go_to_number(t, 1), NumberCheck::Found);
  EXPECT_EQ(t.recno(), 1u);
  // A deleted team is reported as such, but the area still moves to its record.
  EXPECT_EQ(go_to_number(t, 2), NumberCheck::Deleted);
  EXPECT_EQ(t.recno(), 2u);
  // With three records, 0 and -1 lie before the first, 4 lies past the last and 1.5 matches none.
  // Each leaves the area at end of file, not on the team found before.
  for (double n : {0.0, -1.0, 4.0, 1.5}) {
    EXPECT_EQ(go_to_number(t, n), NumberCheck::Missing) << n;
    EXPECT_TRUE(t.eof());
  }
}

TEST_F(LeagueTables, FieldValuesByNameOrPositionRestoreARecord) {
  CRMEMDB();
  WorkArea& b = s.tables().use("BOWLER");
  b.append_blank();
  fill_new_bowler(b, s.clock().today());
  b.set_str("BNAME", "Ann Smith");
  b.set_num("BSTARTAVG", 150.4);

  // FT_FVAL and FT_FPLACE take no area; here they act on the BOWLER record that b stands on. The
  // whole record is copied first, so the changes below can be undone from it.
  std::vector<Value> copy;
  for (int i = 1; i <= b.field_count(); ++i) copy.push_back(FT_FVAL(i));
  EXPECT_EQ(std::get<std::string>(FT_FVAL("BNAME")).substr(0, 9), "Ann Smith");
  FT_FPLACE("BNAME", Value(std::string("Changed")));
  // Position 22 is BSTARTAVG in the current layout; a field inserted before it would make this
  // change a different one.
  FT_FPLACE(22, Value(99.0));
  FT_FPLACE("BLUDATE", Value(Date{}));
  EXPECT_EQ(b.num("BSTARTAVG"), 99);
  // Field positions count from 1 and the vector from 0, hence i - 1. Values go back in the order
  // they were read, so each returns to its own field and type.
  for (int i = 1; i <= b.field_count(); ++i) FT_FPLACE(i, copy[static_cast<size_t>(i - 1)]);
  EXPECT_EQ(b.str("BNAME").substr(0, 10), "Ann Smith ");
  EXPECT_EQ(b.num("BSTARTAVG"), 150.4);
  EXPECT_EQ(b.date("BLUDATE"), s.clock().today());
  EXPECT_THROW(FT_FVAL("NOSUCH"), Failure);
}

}  // namespace
}  // namespace lr
