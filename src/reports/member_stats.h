#pragma once
// The season statistics of a member on one line, shared by the member
// statistics by name and the roster, and their page headings.

#include <string>

#include "platform/table/workarea.h"
#include "reports/page.h"

namespace lr {

// Handicap, total pins, games, average, high game scratch and with
// handicap, high series scratch and with handicap: 42 columns.
std::string statistics_columns(const WorkArea& bowler);
// A member line: `indent` blanks, the name in 30, the statistics.
std::string member_stats_line(const WorkArea& bowler, int indent);
// The four heading lines: the title centred, a rule, the two column heading
// lines over statistics that start at column indent + 31.
Heading statistics_heading(const std::string& title, int indent);

// The headings of the member statistics by name and of the roster, for the
// report date.
Heading RPMSHDG();
Heading RPTRHDG();

}  // namespace lr
