// BOWLRPML: a five-line address block per member, regular members, spares
// and inactive members each in a section of their own.
#include <string>

#include "league/settings.h"
#include "members/members.h"
#include "platform/core/proc_scope.h"
#include "platform/ui/picture.h"
#include "reports/address_block.h"
#include "reports/frame.h"
#include "reports/layout.h"
#include "reports/report_procs.h"

namespace lr {

namespace {

struct Section {
  const char* type;
  const char* title;
};

// Sections print in this order; each title ends in a blank because the date is appended to it.
constexpr Section kSections[] = {{"R", "League Regular Members Address List as of "},
                                 {"S", "League Spares Address List as of "},
                                 {"I", "League Inactive Members Address List as of "}};

// The test holds its own copy of type, so it stays valid after this call has returned.
RecordTest of_type(std::string type) {
  return [type](const Table& t) { return t.str("BTYPE") == type; };
}

std::string team_text(const WorkArea& b) {
  const std::string type = b.str("BTYPE");
  if (type == "S") return "    0 League Spare";
  if (type == "I") return "    0 Inactive";
  return num(b.num("BTEAMNO"), 4) + " " + GETTNAME(b.num("BTEAMNO"));
}

// The digits of a number in an edit form, each 9 one digit, filled from the
// right.
std::string edited(double number, const char* form) { return transform(Value{number}, form); }

std::string area_code(double code) { return code != 0 ? edited(code, "(999)") + " " : ""; }

}  // namespace

// The phone alone decides: with phone 0 the area code is dropped too. Area 0 and phone 5551234
// give "Home Phone: 555-1234".
std::string home_phone_text(double area, double phone) {
  if (phone == 0) return " ";
  return "Home Phone: " + area_code(area) + edited(phone, "999-9999");
}

std::string work_phone_text(double area, double phone, double ext) {
  if (phone == 0) return " ";
  return "Work Phone: " + area_code(area) + edited(phone, "999-9999") + (ext != 0 ? edited(ext, " Ext:9999") : "");
}

// Prints the record b stands on without moving it. The 8 blanks of the later lines equal the 2 + 4
// + 2 characters before the name, so street and city stand under it.
void RPMLPRT(Page& page, const WorkArea& b) {
  page.line(blanks(2) + num(b.num("BNO"), 4) + blanks(2) + fit(b.str("BNAME"), 30) + blanks(2) + "Team:" +
            team_text(b));
  page.line(blanks(8) + fit(b.str("BSTREET"), 30) + blanks(2) + home_phone_text(b.num("BHAREACD"), b.num("BHPHONE")));
  page.line(blanks(8) + fit(b.str("BCITYPROV"), 30) + blanks(2) +
            work_phone_text(b.num("BWAREACD"), b.num("BWPHONE"), b.num("BWEXT")));
  // 8 + 10 + 22 makes 40 characters, as 8 + 30 + 2 does above, so the right-hand texts line up.
  page.line(blanks(8) + fit(b.str("BPOSTALCD"), 10) + blanks(22) + "ABC/WIBC No:" + fit(b.str("BABCWIBCNO"), 9));
  page.line();
}

void BOWLRPML() {
  ProcScope proc("BOWLRPML");
  const std::string today = date_text(work_areas().today());
  // STR pads each number on the left to a fixed width, so the joined key sorts in number order:
  // team 9 comes before team 10.
  run_report({.table = "BOWLER",
              .index = "STR(BTEAMNO,4,0)+STR(BPOSITION,1,0)+STR(BNO,4,0)",
              .filter = of_type("R"),
              .message = "Printing Member Address List ... Please wait"},
             [&](ReportRun& r) {
               for (const Section& s : kSections) {
                 // The loop below leaves the area at its end; select brings it back to the first
                 // record of the next type.
                 r.select(of_type(s.type));
                 const Heading heading = standard_heading(s.title + today);
                 for (; !r.area.eof(); r.area.skip()) {
                   r.page.page_rule(heading, 4);
                   RPMLPRT(r.page, r.area);
                 }
                 r.page.end_section();
               }
             });
}

}  // namespace lr
