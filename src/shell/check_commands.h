#pragma once
// --check and --repair: a league's tables, indexes and journal judged, and
// mended, without the screen.

#include <cstdio>

#include "shell/command_table.h"

namespace lr {

int run_check(const CommandCall& call, std::FILE* out, std::FILE* err);
int run_repair(const CommandCall& call, std::FILE* out, std::FILE* err);

}  // namespace lr
