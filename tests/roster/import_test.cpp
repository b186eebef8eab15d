// The roster import: rows checked with the member and team forms' rules,
// every row before anything is written; a bad file changes nothing.

#include <gtest/gtest.h>

#include "db/tables.h"
#include "roster_league.h"

namespace lr::test {
namespace {

// The record numbers are what the tests count on. Teams are numbered in the order they are seeded,
// Pin Pals 1, Gutter Gang 2 and Split Ends 3, and a deleted team keeps its number, so the next new
// team is 4. Ann is member 1 and Bob member 2, so the next new member is 3. Another seed, or
// another order, shifts the numbers and indexes expected in the tests.
class Import : public RosterLeague {
 protected:
  Import() {
    seed_team("Pin Pals");
    seed_team("Gutter Gang", true);  // deleted
    seed_team("Split Ends");
    seed_member({.name = "Ann Smith", .sex = "F", .team = 1, .position = 1, .start_avg = 150,
                 .last_hcap = 45});
    // Bob's 9 games are the reason the import refuses him a new starting average. His average is
    // stored as 171.3333 while the file shows one decimal, so a row that holds 171.3 has to count
    // as unchanged.
    seed_member({.name = "Bob Jones", .team = 3, .position = 2, .average = 171.3333, .games = 9,
                 .start_avg = 170, .last_hcap = 27});
  }
};

TEST_F(Import, NewRowsAreAddedAsTheAddFormAddsThem) {
  const auto r = import_members(std::string("Name,Sex (M/F),Type of bowler,Last Year's Avg,Team Number,Position,"
                                            "Home Phone,Postal/Zip Code\n") +
                                "mary mcdonald-o'neil,f,r,180,3,4,(905) 555-1234,l4b 2n1\n"
                                "Sam Spare,M,S,,1,2,555-9876,\n");
  // Faults are compared before the counts and records, so that a refused file shows its reason
  // first in the output.
  EXPECT_EQ(faults_of(r), "");
  EXPECT_EQ(r.added, 2);
  EXPECT_EQ(r.changed, 0);
  const auto m = members();
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[2].num("BNO"), 3);
  EXPECT_EQ(m[2].str("BNAME"), "Mary McDonald-O'Neil");  // proper case, as Add gives it
  EXPECT_EQ(m[2].str("BSEX"), "F");
  EXPECT_EQ(m[2].num("BLYRHCAP"), 18);                   // worked out from the average: (200 - 180) x 90 %
  // One phone column fills two fields: (905) 555-1234 is split into the area code 905 and the
  // number 5551234.
  EXPECT_EQ(m[2].num("BHAREACD"), 905);
  EXPECT_EQ(m[2].num("BHPHONE"), 5551234);
  EXPECT_EQ(m[2].str("BPOSTALCD"), "L4B 2N1");           // the picture's capitals
  // The file has no column for this field or the next. They hold what a new member starts with, so
  // an import that wrote just the file's columns would fail here.
  EXPECT_EQ(m[2].num("BLOGAME"), 999);
  EXPECT_EQ(m[2].num("BLOSERIES"), 9999);
  EXPECT_EQ(m[3].num("BNO"), 4);
  // The row asks for team 1, but type S overrides that without a fault.
  EXPECT_EQ(m[3].num("BTEAMNO"), 0);                     // a spare is on no team
  EXPECT_EQ(m[3].num("BPOSITION"), 2);                   // Add keeps the position
  EXPECT_EQ(m[3].num("BHPHONE"), 5559876);
}

// The cells decide field by field: a blank one leaves the field alone, and so does one equal to
// what is stored. Ann's row has a blank street and the type she already has, so just Bob's counts
// as changed. His 9 games match the record, which is why that column passes although the scoring
// keeps it.
TEST_F(Import, ARowWithANumberChangesOnlyWhatItChanges) {
  const auto r = import_members(std::string("Member Number,Street Address,Type of bowler,Total Games\n") +
                                "2,12 elm street,I,9\n"
                                "1,,R,\n");  // as it stands
  EXPECT_EQ(faults_of(r), "");
  EXPECT_EQ(r.changed, 1);
  const auto m = members();
  EXPECT_EQ(m[1].str("BSTREET"), "12 elm street");  // the Change form does not proper-case
  EXPECT_EQ(m[1].str("BTYPE"), "I");
  // The file has no team or position column; both fields are cleared because the type became I.
  EXPECT_EQ(m[1].num("BTEAMNO"), 0);                 // inactive: off the team,
  EXPECT_EQ(m[1].num("BPOSITION"), 0);               // and out of the lineup
  EXPECT_EQ(m[1].num("BNGAMES"), 9);                 // the figures stay
  // The tolerance is far finer than the file's one decimal, so an average written back as 171.3
  // would fail.
  EXPECT_NEAR(m[1].num("BAVG"), 171.3333, 1e-9);
  EXPECT_EQ(m[0].str("BNAME"), "Ann Smith");
  EXPECT_EQ(m[0].str("BSTREET"), "");
}

// Both rows carry the values as an export would show them, with 171.3 for Bob's stored 171.3333.
// Comparing the files' bytes also catches a record rewritten with a new change date, which the
// counts alone would not show.
TEST_F(Import, ARowThatChangesNothingWritesNothing) {
  const Files before = files();
  const auto r = import_members(std::string(kMemberHeader) +
                                "1,Ann Smith,,,,,,,,F,R,150.0,45,1,1,0,0.0,0\r\n"
                                "2,Bob Jones,,,,,,,,M,R,170.0,27,3,2,9,171.3,0\r\n");
  EXPECT_EQ(faults_of(r), "");
  EXPECT_EQ(r.added + r.changed, 0);
  EXPECT_EQ(difference(before, files()), "");
}

// The cases share one league with no reset between them. That works just because each must leave
// the files as they were: a case that wrote something would fail its own comparison and could
// upset the ones after it.
TEST_F(Import, EveryBadRowGivesItsLineAndTheLeagueStaysAsItWas) {
  const struct {
    std::string csv;
    std::string says;
  } cases[] = {
      {"Name,Sex\nX Y,X\n", "roster.csv:2: column Sex: \"X\" is not M or F\n"
                            "roster.csv:2: column Type of bowler: the type of bowler was not entered\n"},
      {"Name,Sex (M/F),Type\nA,M,Q\n", "roster.csv:2: column Type: \"Q\" is not R, S or I\n"},
      {"Name,Type of bowler\nA,R\n", "roster.csv:2: column Sex (M/F): the member's sex was not entered\n"},
      {"Name,Sex,Type,Last Year's Avg\nA,M,R,300.1\n",
       "roster.csv:2: column Last Year's Avg: 300.1 is outside the range 0 - 300\n"},
      {"Name,Sex,Type,Last Year's Handicap\nA,M,R,301\n",
       "roster.csv:2: column Last Year's Handicap: 301 is outside the range 0 - 300\n"},
      {"Name,Sex,Type,Position\nA,M,R,6\n", "roster.csv:2: column Position: 6 is outside the range 0 - 5\n"},
      {"Name,Sex,Type,Team Number\nA,M,R,7\n", "roster.csv:2: column Team Number: team 7 does not exist\n"},
      {"Name,Sex,Type,Team Number\nA,M,R,2\n", "roster.csv:2: column Team Number: team 2 has been deleted\n"},
      {"Member Number,Team Number\n1,2\n", "roster.csv:2: column Team Number: team 2 has been deleted\n"},
      {"Name,Sex,Type,Last Year's Avg\nA,M,R,180.25\n",
       "roster.csv:2: column Last Year's Avg: \"180.25\" has more decimals than the field's 1\n"},
      {"Name,Sex,Type,Team Number\nA,M,R,two\n", "roster.csv:2: column Team Number: \"two\" is not a number\n"},
      {"Name,Sex,Type,Ext\nA,M,R,12345\n", "roster.csv:2: column Ext: \"12345\" does not fit the field (4 digits)\n"},
      // The form's four places hold a minus sign and three digits at most.
      {"Name,Sex,Type,Ext\nA,M,R,-9999\n", "roster.csv:2: column Ext: \"-9999\" does not fit the field (4 digits)\n"},
      {"Name,Sex,Type,Home Phone\nA,M,R,555-12\n",
       "roster.csv:2: column Home Phone: \"555-12\" is not a phone number (999 999-9999, or 999-9999 without the "
       "area code)\n"},
      {"Name,Sex,Type\n" + std::string(31, 'a') + ",M,R\n",
       "roster.csv:2: column Name: \"" + std::string(31, 'a') + "\" is 31 characters long; the field holds 30\n"},
      {"Name,Sex,Type\nWang \xE4\xB8\xAD,M,R\n",
       "roster.csv:2: column Name: \"Wang \xE4\xB8\xAD\" holds \xE4\xB8\xAD, which has no letter in the tables' "
       "character set\n"},
      {"Name,Sex,Type\n\"Two\nLines\",M,R\n",
       "roster.csv:2: column Name: \"Two\nLines\" holds a line break, which a field cannot hold\n"},
      {"Member Number,Last Year's Avg\n2,160\n",
       "roster.csv:2: column Last Year's Avg: member 2 has bowled 9 games this season, so his starting average "
       "stays 170\n"},
      {"Member Number,Name\n3,Nobody\n",
       "roster.csv:2: column Member Number: there is no member 3; leave the number blank for a new member\n"},
      {"Member Number,Name\n1,Ann\n1,Anne\n", "roster.csv:3: column Member Number: member 1 is on an earlier row "
                                             "as well\n"},
      {"Member Number,Average\n2,180\n",
       "roster.csv:2: column Average: kept by the scoring, not by the roster: it holds 171.3, not \"180\" (leave it "
       "as exported, or blank)\n"},
      {"Name,Sex,Type,Nickname\nA,M,R,Al\n", "roster.csv:1: column Nickname: no such column (the columns are "
                                             "Member Number, Name, Street Address, City, Prov/State, Postal/Zip "
                                             "Code, Home Phone, Work Phone, Ext, ABC/WIBC Number, Sex (M/F), Type "
                                             "of bowler, Last Year's Avg, Last Year's Handicap, Team Number, "
                                             "Position, Total Games, Average, Handicap)\n"},
      {"Name,Sex,Name\nA,M,B\n", "roster.csv:1: column Name: named twice, as columns 1 and 3\n"},
      {"Name,Sex,Type\n\"A,M,R\nB,F,R\n", "roster.csv:2: the quoted field that begins on this line is never closed\n"},
      {"Name,Sex,Type\nA,M\n", "roster.csv:2: 2 fields, but the header names 3 columns\n"},
      {"", "roster.csv:1: the file is empty: its first row must name the columns\n"},
      // Good rows around a bad one: still nothing written.
      {"Name,Sex,Type\nGood One,M,R\nBad One,M,X\nGood Two,F,S\n",
       "roster.csv:3: column Type: \"X\" is not R, S or I\n"},
  };
  // Taken once, before the first case, and compared after each one.
  const Files before = files();
  for (const auto& c : cases) {
    // Writing is left on, its default, so it is the faults that hold the import back and not a dry
    // run.
    const auto r = import_members(c.csv);
    EXPECT_EQ(faults_of(r), c.says) << c.csv;
    EXPECT_EQ(difference(before, files()), "") << c.csv;
  }
}

TEST_F(Import, ADryRunChecksAndWritesNothing) {
  const Files before = files();
  // The last argument turns writing off. The count still says what a real run would add, here 1,
  // while the files stay the same.
  const auto r = import_members("Name,Sex,Type\nNew One,M,R\n", false);
  EXPECT_EQ(faults_of(r), "");
  EXPECT_EQ(r.added, 1);
  EXPECT_EQ(difference(before, files()), "");
}

// With ';' as the separator the comma in the City heading needs no quotes, and 155,5 is read as
// 155.5. Blank rows are passed over whatever their length: the last has 8 fields against the
// header's 5 and is still no fault.
TEST_F(Import, ASpreadsheetsFileImportsRight) {
  // Windows-1252, ';' between fields, CR LF, a decimal comma.
  const auto r = import_members(
      "Name;Sex (M/F);Type of bowler;Last Year's Avg;City, Prov/State\r\n"
      "Jos\xE9 N\xFA\xF1" "ez;M;R;155,5;Montr\xE9" "al\r\n"
      ";;;;\r\n"  // a row a spreadsheet saves blank: no member
      "\"M\xFC" "ller; Hans\";m;s;;\r\n"
      ";;;;;;;\r\n");
  EXPECT_EQ(faults_of(r), "");
  const auto m = members();
  // The two seeded members and two new ones; the blank rows have used up no number.
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[2].str("BNAME"), "Jos\x82 N\xA3\xA4" "ez");  // CP437: é ú ñ
  EXPECT_EQ(m[2].str("BCITYPROV"), "Montr\x82" "al");
  EXPECT_EQ(m[2].num("BSTARTAVG"), 155.5);
  // The quotes keep the ';' inside the name from splitting it into two fields.
  EXPECT_EQ(m[3].str("BNAME"), "M\x81ller; Hans");
  EXPECT_EQ(m[3].str("BSEX"), "M");
  // UTF-8 with its mark: a letter CP437 lacks becomes its closest one.
  const auto u = import_members("\xEF\xBB\xBFName,Sex,Type\r\n\xC5\x81ukasz W\xC3\xB3jcik,M,R\r\n");
  EXPECT_EQ(faults_of(u), "");
  // Index 4 is the fifth member, because the first import of this test has already written two.
  EXPECT_EQ(members()[4].str("BNAME"), "Lukasz W\xA2jcik");
}

// Teams and members go through one import. The new team gets number 4, and the member row may name
// team 4 although no such team exists when the import starts.
TEST_F(Import, TeamsAreAddedAndRenamedAndMembersMayJoinTheNewOnes) {
  // The last row as a spreadsheet saves an empty one: no team.
  const auto r = import("Team Number,Name\n3,split ends united\n,strike force\n,\n",
                        "Name,Sex,Type,Team Number,Position\nNew Bowler,F,R,4,1\n");
  EXPECT_EQ(faults_of(r.teams), "");
  EXPECT_EQ(faults_of(r.members), "");
  EXPECT_EQ(r.teams.added, 1);
  EXPECT_EQ(r.teams.changed, 1);
  const auto t = teams();
  // The deleted team is still read back at index 1, so the index stays the team number less one.
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[2].str("TNAME"), "Split ends united");  // the picture's first capital
  EXPECT_EQ(t[3].num("TNO"), 4);
  EXPECT_EQ(t[3].str("TNAME"), "Strike force");
  EXPECT_EQ(t[3].num("TLOGAME"), 9999);
  EXPECT_EQ(members()[2].num("BTEAMNO"), 4);
  // A deleted team is not renamed.
  const auto d = import("Team Number,Name\n2,Back Again\n", std::nullopt).teams;
  EXPECT_EQ(faults_of(d), "roster.csv:2: column Team Number: team 2 has been deleted\n");
}

TEST_F(Import, NoMoreThanTheNumbersTheFieldHolds) {
  WorkArea& b = s.tables().select("BOWLER");
  while (b.rec_count() < 9997) {
    b.append_blank();
    // Fills the record just appended, so it has to follow append_blank.
    fill_new_bowler(b, s.clock().today());
  }
  const Files before = files();
  const auto r = import_members("Name,Sex,Type\nA,M,R\nB,M,R\nC,M,R\nD,M,R\n");
  EXPECT_EQ(faults_of(r), "roster.csv:4: column Member Number: there is no room for another member\n");
  EXPECT_EQ(difference(before, files()), "");
  // Exactly as many rows as there is room for: the last number itself can be used.
  EXPECT_EQ(faults_of(import_members("Name,Sex,Type\nA,M,R\nB,M,R\n")), "");
  EXPECT_EQ(members().size(), 9999u);
}

}  // namespace
}  // namespace lr::test
