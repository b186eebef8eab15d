#pragma once
// --import-members, --import-teams and --import-roster (and the exports):
// the roster of a league to and from CSV files, without the screen.

#include <cstdio>

#include "shell/command_table.h"

namespace lr {

int run_import_members(const CommandCall& call, std::FILE* out, std::FILE* err);
int run_import_teams(const CommandCall& call, std::FILE* out, std::FILE* err);
int run_import_roster(const CommandCall& call, std::FILE* out, std::FILE* err);
int run_export_members(const CommandCall& call, std::FILE* out, std::FILE* err);
int run_export_teams(const CommandCall& call, std::FILE* out, std::FILE* err);

}  // namespace lr
