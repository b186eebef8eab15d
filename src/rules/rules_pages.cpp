/*
 * Describes the four pages of the rules editor as data: fixed texts, input fields with their
 * pictures, ranges and checks, and a function that runs when the page is accepted. The pages are
 * built once and shared by later calls, so bounds that hang on a setting or on the current record
 * are functions, asked when needed. Checks read sibling fields through the open RULES area. The
 * accept functions carry values from the record to the settings store, and page four also writes
 * the printer port to the record.
 */
#include "rules/rules_pages.h"

#include "kit/radio_group.h"
#include "kit/screen_lines.h"
#include "kit/colours.h"
#include "league/limits.h"
#include "league/settings.h"
#include "platform/core/error.h"
#include "platform/printer/printer.h"

namespace lr {

namespace {

// The RULES area the editor has open (checks and ranges read other fields
// of the same record).
WorkArea& rules_area() {
  // Looked up by alias on every call, because the pages outlive any one opening of the table and
  // must not hold on to an area.
  WorkArea* r = work_areas().find("RULES");
  if (!r) fail(Error{"read", "RULES.DBF", "the rules table is not open"});
  return *r;
}

// Underlines a centred heading. The count passed is the heading's length, 31 for "ABC Suggested
// Rule 9 - Handicap", and has to change with its text.
std::string hyphens(std::size_t n) { return std::string(n, '-'); }

// Values that can only give wrong results are refused with the range
// message: a negative percentage, scratch figure, handicap, score or pins
// (negative handicaps, scores above the average), a score or average no
// game can reach (300, 450 in five-pin), a percentage over 100 (an absentee
// score above the average, a handicap above the whole difference) and a
// minimum handicap a night cannot hold (league/limits.h). The upper limits
// of the others are their pictures'.
const Range kNotNegative{0, 999};
const Range kPercentage{0, 100};
// The upper end is a function because the pages are built once: a number taken here would stay as
// it was when they were first asked for.
Range game_range() {
  return Range{[] { return 0.0; }, [] { return highest_game(); }};
}
Range handicap_range() {
  return Range{[] { return 0.0; }, [] { return highest_handicap(); }};
}

// Absentee pins only go with an absentee score of the whole average.
bool pins_allowed(Get& g) { return rules_area().num("MISPERCENT") == 100 || as_number(g.value()) == 0; }

// Compares by character order: "C:" passes, while a blank before the colon sorts below "A:" and
// fails. The field's picture "!:" supplies the capital and the colon, which this test relies on.
bool drive_letter(Get& g) {
  const std::string d = as_text(g.value());
  return d >= "A:" && d <= "Z:";
}

void accept_page1(RulesPageState& p) {
  LEAGUENAME(p.rules.str("LNAME"));
  SCMARK(p.rules.num("SCRMARK"));
  // The record holds a percentage as typed and the setting a fraction, so 80.00 becomes 0.8. The
  // absentee percentage of page two is treated alike.
  SCPERCENT(p.rules.num("SCRPERCENT") / 100);
  TEAMMAXP(p.rules.num("LMPERTEAM"));
  TEAMMINP(p.rules.num("MINPERTEAM"));
}

void accept_page2(RulesPageState& p) {
  JDOEAVG(p.rules.num("JDAVG"));
  ABPERCENT(p.rules.num("MISPERCENT") / 100);
  ABPINS(p.rules.num("MISSPINS"));
}

void accept_page3(RulesPageState& p) {
  ISPBQTOK(p.rules.logical("ALLOWPBQT"));
  ISSPQTOK(p.rules.logical("ALLOWSPQT"));
  ISSENIOR(p.rules.logical("SNRLEAGUE"));
  // Must come before the JDOEAVG call below, which sets the average to its own value just to have
  // the handicap worked out again; the other way round it would still use the old minimum.
  HCAPMIN(p.rules.num("MINHCAP"));
  JDOEAVG(JDOEAVG());  // the vacancy handicap under the new minimum
  ESTAVG(p.rules.num("ESTABAVG"));
  DEFAVGM(p.rules.num("DFLTAVGM"));
  DEFAVGF(p.rules.num("DFLTAVGF"));
}

// The place in this list is what the record stores, counted from 0: LPT1 is 0 and COM1 is 3.
// Reordering the names would change the port that saved records mean.
const std::vector<std::string> kPorts = {"LPT1", "LPT2", "LPT3", "COM1", "COM2"};

// The choice goes to p.port and not to the record, so leaving the page with Esc keeps the stored
// port.
void port_group(RulesPageState& p) {
  // The record counts ports from 0 and the group from 1, so a stored 3 preselects the fourth item,
  // COM1.
  const double choice = p.rules.num("PRNPORT") + 1;
  RADIOBTNNE({.field = "nPort",
              .value = bind(p.port),
              .row = 15,
              .col = 10,
              .caption = "Which printer port would you like your reports sent to?",
              .choice = choice,
              .items = kPorts,
              .colour = NCOLOR()});
}

void accept_page4(RulesPageState& p) {
  MAXLPP(p.rules.num("PAGESIZE"));
  // Back from the group's count to the record's: the second item, LPT2, is stored as 1.
  p.rules.set_num("PRNPORT", p.port - 1);
  PRTPORT(p.port - 1);
  // Reads back the setting made on the line above, so it has to follow it.
  direct_printer_to_port(static_cast<int>(PRTPORT()));
  BKUPPATH(backup_path(p.rules.str("BKUPDRIVE"), p.rules.str("BKUPPATH")));
}

// Texts and fields are placed separately on the same screen rows, so a field must fit the gap its
// texts leave. On row 10 of page one the six places of "999.99" start at column 42 and end at 47,
// just before "percent," at 49. A wider picture or a longer text means moving its neighbours.
std::vector<RulesPage> make_pages() {
  std::vector<RulesPage> pages;
  // LMPERTEAM has to stand before MINPERTEAM, whose proposed value and upper limit are both read
  // from it in the record: a roster of 4 proposes 2 and allows 1 to 4. The check on acceptance
  // catches a roster lowered afterwards, such as a lineup of 4 left behind when the roster goes
  // from 5 to 3.
  pages.push_back({
      .title = "League Rules 1/4",
      .headings = true,
      .texts =
          {
              {6, 10, "The name of your bowling league is"},
              {8, kCentred, "ABC Suggested Rule 9 - Handicap"},
              {9, kCentred, hyphens(31)},
              {10, 10, "The handicap allowance shall be"},
              {10, 49, "percent,"},
              {11, 10, "and shall be based upon the difference between the individual's"},
              {12, 10, "average and a scratch figure of"},
              {14, kCentred, "ABC Suggested Rule 10 - Team Rosters"},
              {15, kCentred, hyphens(36)},
              {16, 10, "Rosters will be limited to"},
              {16, 39, "players per team."},
              {17, 10, "IE. How many players do you have per team (2,3,4 or 5)"},
              {19, kCentred, "ABC Rule 105a - Legal Lineup"},
              {20, kCentred, hyphens(28)},
              {21, 10, "A legal lineup in league play is"},
              {21, 45, "players per team."},
              {22, 10, "IE. How many players must be present to prevent a forfeit."},
          },
      .fields =
          {
              {.row = 6, .col = 45, .name = "LNAME"},
              {.row = 10, .col = 42, .name = "SCRPERCENT", .picture = "999.99", .range = kPercentage,
               .check_on_accept = true},
              {.row = 12, .col = 42, .name = "SCRMARK", .picture = "999", .range = kNotNegative,
               .check_on_accept = true},
              {.row = 16, .col = 37, .name = "LMPERTEAM", .picture = "9", .range = Range{2, 5},
               .check_on_accept = true},
              {.row = 21,
               .col = 43,
               .name = "MINPERTEAM",
               .picture = "9",
               .when = SETMPT,
               .range = Range{[] { return 1.0; }, [] { return rules_area().num("LMPERTEAM"); }},
               .check_on_accept = true},
          },
      .accept = accept_page1,
  });
  // The two absentee fields are alternatives, and pins_allowed keeps them apart: 100.00 percent
  // with 10 pins passes, and so does 90.00 with 0, but 90.00 with 10 is refused.
  pages.push_back({
      .title = "League Rules 2/4",
      .headings = true,
      .texts =
          {
              {6, kCentred, "ABC Suggested Rule 14 - Absentee and Vacancy Scores"},
              {7, kCentred, hyphens(51)},
              {9, 10, "When a team does not have enough players on its roster for a"},
              {10, 10, "full lineup, a vacancy score of"},
              {10, 46, "shall be used."},
              {12, 10, "If a player is absent for any game, then either:"},
              {14, 12, "a)"},
              {14, 22, "percent of their average shall be used as their score."},
              {15, 15, "(If your league uses option b), enter 100.00 for the above)"},
              {17, 12, "b) their average less"},
              {17, 38, "pins shall be used as their score."},
              {18, 15, "(If your league uses option a), enter 0 for the above)"},
          },
      .fields =
          {
              {.row = 10, .col = 42, .name = "JDAVG", .picture = "999", .range = game_range(),
               .check_on_accept = true},
              {.row = 14, .col = 15, .name = "MISPERCENT", .picture = "999.99", .range = kPercentage,
               .check_on_accept = true},
              // The pins go with the percentage: checked again when the page
              // is accepted, as the percentage may have changed since.
              {.row = 17, .col = 34, .name = "MISSPINS", .picture = "999", .check = pins_allowed,
               .range = kNotNegative, .check_on_accept = true},
          },
      .accept = accept_page2,
  });
  // For the minimum handicap and the averages the range is tighter than the picture: "999" would
  // let 999 be typed, but game_range stops at the highest score a game can reach. ESTABAVG may be
  // 0, for a league that asks for no minimum number of games.
  pages.push_back({
      .title = "League Rules 3/4",
      .headings = true,
      .texts =
          {
              {6, 5, "Are regular members allowed to pre-bowl for quarter ends ? "},
              {8, 5, "Do you allow substitues/spares to bowl for quarter ends ?  "},
              {10, 5, "Is your league a seniors league ? "},
              {12, 5, "What is your minimum handicap ?   "},
              {14, 5, "How many games must you bowl before using this season's average ? "},
              {16, 5, "If you require a minimum number of games (above), existing members"},
              {17, 5, "will use their last year's average. However for any new members .."},
              {19, 15, "What average will be used for men ?   "},
              {20, 15, "What average will be used for women ? "},
          },
      .fields =
          {
              {.row = 6, .col = 65, .name = "ALLOWPBQT", .picture = "Y"},
              {.row = 8, .col = 65, .name = "ALLOWSPQT", .picture = "Y"},
              {.row = 10, .col = 40, .name = "SNRLEAGUE", .picture = "Y"},
              {.row = 12, .col = 40, .name = "MINHCAP", .picture = "9999", .range = handicap_range(),
               .check_on_accept = true},
              {.row = 14, .col = 72, .name = "ESTABAVG", .picture = "999", .range = Range{0, 999},
               .check_on_accept = true},
              {.row = 19, .col = 54, .name = "DFLTAVGM", .picture = "999", .range = game_range(),
               .check_on_accept = true},
              {.row = 20, .col = 54, .name = "DFLTAVGF", .picture = "999", .range = game_range(),
               .check_on_accept = true},
          },
      .accept = accept_page3,
  });
  // The port is not among the fields, since it is picked from a list and stored only on
  // acceptance; port_group places it at row 15, between the page length and the closing hint.
  // BKUPPATH has no check because blank is a valid answer, as its note on the screen says. A page
  // length of 55 is refused and 56 is taken.
  pages.push_back({
      .title = "League Rules 4/4",
      .headings = false,
      .texts =
          {
              {3, kCentred, "Other Options"},
              {5, 10, "The utility functions \"Backup Databases\" and \"Restore Databases\""},
              {6, 10, "will backup to and restore from disk drive "},
              {7, 10, "(Note. Enter a drive letter between A: and Z:)"},
              {9, 10, "... using subdirectory "},
              {10, 10, "(Note. If you do not use subdirectories leave this blank, otherwise"},
              {11, 10, "       specify the complete subdirectory name (eg. \\BACKUP) )"},
              {13, 10, "How many lines can fit on your printer's page ? "},
              {18, 11, "Use the space bar to select your choice then press Enter."},
          },
      .fields =
          {
              {.row = 6, .col = 54, .name = "BKUPDRIVE", .picture = "!:", .check = drive_letter,
               .check_on_accept = true},
              {.row = 9, .col = 34, .name = "BKUPPATH", .picture = "@!"},
              {.row = 13, .col = 59, .name = "PAGESIZE", .picture = "999", .range = Range{56, 999},
               .check_on_accept = true},
          },
      .extra = port_group,
      .accept = accept_page4,
  });
  return pages;
}

}  // namespace

// The static is filled on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<RulesPage>& rules_pages() {
  static const std::vector<RulesPage> pages = make_pages();
  return pages;
}

// Half the roster, rounded up: 5 gives 3, 4 and 3 give 2, and 2 gives 1. Any other size, such as 9
// from a damaged record, gives no proposal.
std::optional<int> proposed_lineup(double roster) {
  if (roster == 5) return 3;
  if (roster == 3 || roster == 4) return 2;
  if (roster == 2) return 1;
  return std::nullopt;
}

// Runs as the field's "when" and returns true in every case, so it never bars the cursor. It
// replaces whatever lineup the field held with the proposal for the current roster, and leaves the
// value alone when there is none.
bool SETMPT(Get& g) {
  if (const auto n = proposed_lineup(rules_area().num("LMPERTEAM"))) g.set_value(Value(static_cast<double>(*n)));
  return true;
}

}  // namespace lr
