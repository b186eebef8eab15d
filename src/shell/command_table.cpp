#include "shell/command_table.h"

#include "shell/check_commands.h"
#include "shell/version.h"

namespace lr {
namespace {

int run_help(const CommandCall&, std::FILE* out, std::FILE*) {
  std::fputs(usage_text().c_str(), out);
  return kExitDone;
}

int run_version(const CommandCall&, std::FILE* out, std::FILE*) {
  std::fprintf(out, "Laneroll %.*s\n", static_cast<int>(kVersionNumber.size()), kVersionNumber.data());
  return kExitDone;
}

const std::vector<CommandSpec> kCommands = {
    {.word = "--check",
     .league_directory = true,
     .help = "check the league's tables and indexes without\n"
             "opening the screen; the exit status is 1 when\n"
             "something is damaged",
     .run = run_check},
    {.word = "--repair",
     .league_directory = true,
     .help = "mend a damaged league: each damaged file is\n"
             "kept as NAME.BAD, every record that can still\n"
             "be read goes into a new table, and the indexes\n"
             "are built again",
     .run = run_repair},
    {.word = "--help", .help = "this text", .run = run_help},
    {.word = "--version", .help = "the version", .run = run_version},
};

}  // namespace

std::span<const CommandSpec> command_table() { return kCommands; }

}  // namespace lr
