#pragma once
// The ranked member lists: the league's regular members ordered on one
// figure, the women's list and then the men's, each on pages of its own and
// ranked from 1. Each list only says its key, titles, heading and line.

#include <functional>
#include <string>
#include <string_view>

#include "platform/table/workarea.h"
#include "reports/page.h"

namespace lr {

struct RankedList {
  std::string key;      // of REPORT.NTX, highest first
  RecordTest also;      // kept beyond the regular members of the sex; empty: none
  std::string message;  // the printing message
  std::string women_title, men_title;  // each ends in " as of "
  // The page heading of a section from its title (with the report date).
  std::function<Heading(std::string_view title)> heading;
  // The line of the current member at its rank.
  std::function<std::string(int rank, const WorkArea& member)> line;
};

void print_ranked_list(const RankedList& list);

}  // namespace lr
