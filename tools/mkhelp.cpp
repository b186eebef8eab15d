// Builds the help table from the help texts:
//   mkhelp <help folder> <output folder>
// writes <output folder>/HELP.DBF and HELP.DBT.

#include <cstdio>
#include <exception>
#include <filesystem>

#include "platform/core/date.h"
#include "platform/core/error.h"
#include "platform/keys/keyboard.h"
#include "platform/table/workarea.h"
#include "helptext/help_source.h"
#include "helptext/help_table.h"

// Returns 2 for a wrong call, 1 when the texts or the table fail, and 0 when the table is written.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkhelp <help folder> <output folder>\n");
    return 2;
  }
  try {
    // All texts are read and checked before the output folder is touched, so a faulty one leaves
    // an earlier table as it was.
    const auto entries = lr::read_help_folder(argv[1]);
    // Catches a mistyped folder, which the reader passes over without an error.
    if (entries.empty()) {
      std::fprintf(stderr, "mkhelp: no help texts under %s\n", argv[1]);
      return 1;
    }
    std::filesystem::create_directories(argv[2]);
    lr::WorkAreas areas([] { return lr::SystemClock().today(); });
    areas.set_data_directory(argv[2]);
    lr::install_work_areas(&areas);
    lr::write_help_table(areas, entries);
    lr::install_work_areas(nullptr);
    std::printf("mkhelp: %zu help records written to %s\n", entries.size(), argv[2]);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mkhelp: %s\n", e.what());
    return 1;
  }
}
