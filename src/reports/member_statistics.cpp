// BOWLRPMS: every member's statistics by surname, women before men, each
// sex split into regular members, spares and inactive members.
#include <string>

#include "platform/core/proc_scope.h"
#include "reports/frame.h"
#include "reports/member_stats.h"
#include "reports/report_procs.h"

namespace lr {

namespace {

struct Group {
  const char* type;
  const char* sub_heading;  // none for the regular members
};

constexpr Group kGroups[] = {{"R", nullptr}, {"S", " League Spares"}, {"I", " Inactive Members"}};

RecordTest members_of(std::string sex, std::string type) {
  return [sex, type](const Table& t) { return t.str("BTYPE") == type && t.str("BSEX") == sex; };
}

}  // namespace

void BOWLRPMS() {
  ProcScope proc("BOWLRPMS");
  const Heading heading = RPMSHDG();
  run_report({.table = "BOWLER",
              .index = "AS_OrdName(BNAME)",
              .filter = members_of("F", "R"),
              .message = "Printing Member Statistics by Name ... Please wait"},
             [&](ReportRun& r) {
               for (const char* sex : {"F", "M"}) {
                 for (const Group& g : kGroups) {
                   r.select(members_of(sex, g.type));
                   if (r.area.eof()) continue;
                   if (g.sub_heading) r.page.sub_heading(heading, g.sub_heading);
                   for (; !r.area.eof(); r.area.skip()) {
                     r.page.page_rule(heading);
                     r.page.line(member_stats_line(r.area, 3));
                   }
                 }
                 // The men start on a page of their own.
                 r.page.end_section();
               }
             });
}

}  // namespace lr
