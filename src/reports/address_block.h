#pragma once
// A member's address block of the member address list, and its phone texts.

#include <string>

#include "platform/table/workarea.h"
#include "reports/page.h"

namespace lr {

// A single blank without a number; else "Home Phone: ", the area code as
// "(999) " when there is one, and the number as "999-9999".
std::string home_phone_text(double area, double phone);
// The same with "Work Phone: " and the extension as " Ext:9999" when there
// is one.
std::string work_phone_text(double area, double phone, double ext);

// The five lines of the current member (the count grows by 5).
void RPMLPRT(Page& page, const WorkArea& bowler);

}  // namespace lr
