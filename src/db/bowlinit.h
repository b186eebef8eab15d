#pragma once
// The start-up check of the league's tables: creates what is missing,
// upgrades tables written by earlier versions of the program, and sets up a
// new league's rules.

#include <functional>

namespace lr {

// The rules editor, run after a new rules table is created and after a rules
// table is upgraded. Start-up passes BOWLRULE.
using RulesEditor = std::function<void()>;

// Runs with the data directory as the table store's directory. Progress
// lines go to the console; errors of the table store go to the run-wide
// error handler.
void BOWLINIT(const RulesEditor& rules_editor = {});

}  // namespace lr
