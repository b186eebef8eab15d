#pragma once
// The date prompts of the reports, on screen row 22.

#include <optional>

#include "platform/core/date.h"

namespace lr {

// Asks for the report date, offering DFLTDATE; stores the answer there and
// returns it. Esc keeps the date shown, and the report still goes ahead.
Date RPT_DATE();

// Asks for the date the games were played (the recaps), offering DFLTDATE.
// nullopt on Esc (DFLTDATE unchanged); otherwise the date, not yet stored.
std::optional<Date> ask_game_date();

}  // namespace lr
