#pragma once
// The member display of Delete and List: one member's particulars and the
// running statistics scoring keeps, read-only.

#include "platform/table/workarea.h"

namespace lr {

// Draws the current record of the BOWLER area under the screen title.
void show_member(const WorkArea& bowler);

// Redraws the type, team and position of the display after the member was
// made inactive.
void show_member_inactive(const WorkArea& bowler);

}  // namespace lr
