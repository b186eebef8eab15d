#pragma once
// --publish OUTDIR [directory]: the league's web site, CSV and JSON
// written into OUTDIR without the screen (publish/publish.h).

#include <cstdio>

#include "shell/command_table.h"

namespace lr {

int run_publish(const CommandCall& call, std::FILE* out, std::FILE* err);

}  // namespace lr
