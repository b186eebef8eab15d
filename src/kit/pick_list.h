#pragma once
// Pick lists: the "Find" screens that let the user choose one record of the
// current table from a list in a shadowed box.

#include <string>
#include <vector>

#include "platform/ui/browser.h"

namespace lr {

struct PickColumn {
  std::string heading;  // "Number", "Name"
  std::string field;    // the field shown: "BNO", "BNAME"
  std::string alias{};  // the area it is read from (one the list's table
                        // relates to); empty: the list's own table
};

struct PickList {
  std::string title;        // the screen title: "Find Member"
  std::string instruction;  // "Select a member and press Enter or ESC to exit"
  int top, left, bottom, right;  // the shadowed box; the list fills its inside
  std::vector<PickColumn> columns;
};

// Browses the current table in its current order from the current record.
// True with the chosen record current (Enter); false on Esc or when the table
// has no record to show (after the alert "The database is empty."). The
// screen is put back as it was; the result is also AS_DBEFOUN().
bool pick_from_list(const PickList& list);

// The browser's key handler of the pick lists: Esc leaves without a record,
// Enter takes the record under the bar, an empty table is told and left.
BrowseAction AS_DBEEXIT(BrowseMode mode, int column);

inline constexpr const char* kEmptyTable = "The database is empty.";

}  // namespace lr
