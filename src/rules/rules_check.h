#pragma once
// The RULES record checked against the editor's own ranges and checks, so
// that a damaged record (a roster size of 9) is corrected before any screen
// lays out teams or pages with it.

#include <string>
#include <vector>

#include "platform/table/workarea.h"

namespace lr {

// The values of the current record of an open RULES area (alias RULES) that
// the editor refuses: one line each, the field's prompt, the value and why
// ("Rosters will be limited to 9 (Range: 2 - 5)"). Empty when all pass.
std::vector<std::string> rules_to_correct(WorkArea& rules);

// At start, before the rules are loaded: when the record holds values the
// editor refuses, the alert names them and the rules editor opens, until
// none is left.
void correct_rules_at_start();

}  // namespace lr
