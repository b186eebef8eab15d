// The roster out to a file and back: a file exported and imported as it is
// changes no byte of any table; an address edited in it changes just that.

#include <gtest/gtest.h>

#include "db/tables.h"
#include "roster/roster_export.h"
#include "roster_league.h"

namespace lr::test {
namespace {

// The seeds hold what is hard to carry through a file: letters outside ASCII, a comma and quotes
// in a name, texts that begin like a formula, a zero starting average, an average with more
// decimals than the file shows, and a deleted team.
class RoundTrip : public RosterLeague {
 protected:
  RoundTrip() {
    seed_team("Pin Pals");
    seed_team("Gone", true);
    seed_team("=SUM(A1)");  // a spreadsheet must not take it for a formula
    seed_member({.name = "Jos\x82 N\xA3\xA4" "ez", .team = 1, .position = 1, .start_avg = 150.5,
                 .last_hcap = 44});
    seed_member({.name = "Ann, \"Annie\" Lee", .type = "S", .sex = "F", .start_avg = 0});
    seed_member({.name = "-Dash", .team = 3, .position = 5, .average = 181.4167, .games = 12});
    WorkArea& b = s.tables().select("BOWLER");
    // Record 1 is the first member seeded. The fields set here are exported too, and the seed
    // above does not give them.
    b.go_to(1);
    b.set_str("BSTREET", "12 Rue de l'\x90glise");
    b.set_num("BHAREACD", 514);
    b.set_num("BHPHONE", 5550199);
    // Shorter than seven digits on purpose: it is exported as 000-1234 and has to come back as
    // 1234.
    b.set_num("BWPHONE", 1234);
    b.set_num("BWEXT", 12);
    b.set_str("BABCWIBCNO", "AB123");
    b.set_str("BPOSTALCD", "H2X 1Y4");
    s.tables().close_all();
  }
  // Closes the tables after reading, so a snapshot or an import can follow directly.
  roster::Export exported(bool members) {
    roster::Export e = members ? roster::export_members(s.tables()) : roster::export_teams(s.tables());
    s.tables().close_all();
    return e;
  }
};

TEST_F(RoundTrip, TheFileAsExported) {
  const roster::Export e = exported(true);
  EXPECT_EQ(e.rows, 3);
  // Zeros are shown in two ways: a phone, starting average, team or position of 0 is left blank,
  // but games, average and handicap are written as 0 or 0.0. Member 3's 181.4167 appears as 181.4.
  EXPECT_EQ(e.bytes,
            "\xEF\xBB\xBF"
            "Member Number,Name,Street Address,\"City, Prov/State\",Postal/Zip Code,Home Phone,Work Phone,Ext,"
            "ABC/WIBC Number,Sex (M/F),Type of bowler,Last Year's Avg,Last Year's Handicap,Team Number,Position,"
            "Total Games,Average,Handicap\r\n"
            "1,Jos\xC3\xA9 N\xC3\xBA\xC3\xB1" "ez,12 Rue de l'\xC3\x89glise,,H2X 1Y4,514 555-0199,000-1234,12,AB123,"
            "M,R,150.5,44,1,1,0,0.0,0\r\n"
            "2,\"Ann, \"\"Annie\"\" Lee\",,,,,,,,F,S,,,,,0,0.0,0\r\n"
            "3,'-Dash,,,,,,,,M,R,,,3,5,12,181.4,0\r\n");
  const roster::Export t = exported(false);
  EXPECT_EQ(t.rows, 2);  // the deleted team left out
  EXPECT_EQ(t.bytes,
            "\xEF\xBB\xBFTeam Number,Name,Points 1Q,Points 2Q,Points 3Q,Points 4Q,Aggregate\r\n"
            "1,Pin Pals,0.00,0.00,0.00,0.00,0.00\r\n"
            "3,'=SUM(A1),0.00,0.00,0.00,0.00,0.00\r\n");
}

// The import has to undo each conversion of the export, and to take 181.4 as equal to the stored
// 181.4167. The two exports are arguments of one call, so either may run first; neither depends on
// the other.
TEST_F(RoundTrip, ImportingTheFileUnchangedChangesNoByte) {
  const Files before = files();
  const auto r = import(exported(false).bytes, exported(true).bytes);
  EXPECT_EQ(faults_of(r.teams) + faults_of(r.members), "");
  EXPECT_EQ(r.members.added + r.members.changed + r.teams.added + r.teams.changed, 0);
  EXPECT_EQ(difference(before, files()), "");
}

// A text that begins with its own apostrophe before a formula's sign keeps
// it: only the apostrophe the export put in front is taken off.
TEST_F(RoundTrip, AnApostropheOfTheTextItselfStays) {
  // The fixture ends with its tables closed, so both are opened again before more is seeded.
  s.tables().use("BOWLER");
  s.tables().use("TEAM");
  seed_team("'=Team");
  seed_member({.name = "'-Dash"});
  s.tables().close_all();
  const Files before = files();
  const auto r = import(exported(false).bytes, exported(true).bytes);
  EXPECT_EQ(faults_of(r.teams) + faults_of(r.members), "");
  EXPECT_EQ(r.members.changed + r.teams.changed, 0);
  EXPECT_EQ(difference(before, files()), "");
}

TEST_F(RoundTrip, AnAddressEditedInTheFileChangesJustThat) {
  std::string csv = exported(true).bytes;
  const std::string old_street = "12 Rue de l'\xC3\x89glise";
  // The new street has a comma and so needs quotes. If the old street were not in the file, find
  // would give npos and replace would throw, so the test cannot pass on an unedited file.
  csv.replace(csv.find(old_street), old_street.size(), "\"7 Chemin \xC5\x81\xC3\xB3" "d\xC5\xBA, App. 3\"");
  const Files before = files();
  const auto r = import_members(csv);
  EXPECT_EQ(faults_of(r), "");
  EXPECT_EQ(r.changed, 1);
  const Files after = files();
  // rfind from position 0 tests for a beginning: the report must start with the member table.
  EXPECT_EQ(difference(before, after).rfind("BOWLER.DBF differs", 0), 0u) << difference(before, after);
  EXPECT_EQ(difference(before, after).find("TEAM"), std::string::npos) << difference(before, after);
  const auto m = members();
  // Ł and ź have no place in CP437 and become L and z, while ó has one and is kept as \xA2.
  EXPECT_EQ(m[0].str("BSTREET"), "7 Chemin L\xA2" "dz, App. 3");
  EXPECT_EQ(m[0].date("BLUDATE"), s.clock().today());
  EXPECT_EQ(m[0].str("BNAME"), "Jos\x82 N\xA3\xA4" "ez");
  EXPECT_EQ(m[0].num("BHPHONE"), 5550199);
}

}  // namespace
}  // namespace lr::test
