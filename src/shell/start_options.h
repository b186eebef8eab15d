#pragma once
// What start-up takes from the command line and the environment: the
// options, the palette, and the data directory with the messages for a bad
// one.

#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"

namespace lr {

struct StartOptions {
  bool five_pin = false;
  bool colour = false;  // the colour palette, else the monochrome one
  bool logo = true;     // show the title screen
  std::optional<std::string> data_path;  // the text after /D, as typed
};

// Reads the words kept by PARMSET. colour_capable: what the display says,
// before the colour and monochrome words have their say (monochrome wins).
StartOptions read_options(bool colour_capable);

struct DataPath {
  std::string path;   // ends in ":" or "\"
  bool from_d;        // given by /D (else BOWLDRV or the current directory)
  std::string given;  // as typed after /D or set in BOWLDRV ("" for the current directory)
};

// The /D path, else BOWLDRV in capitals, else the current drive and
// directory; "\" appended unless it already ends in ":" or "\".
DataPath find_data_path(const StartOptions& options, const Dos& dos);

// The console lines telling the user that the data path does not exist
// ("" for a blank line). A host path (no drive, no "\") is shown as it was
// given; a DOS path as the program reads it.
std::vector<std::string> bad_data_path_lines(const DataPath& p);

// The console lines telling the user that another copy of the program is
// working in the data directory (`host_dir`, as the host spells it: the
// path the user gave is matched without regard to case, and the copy
// holding it may have reached it by another spelling).
std::vector<std::string> data_path_in_use_lines(const std::string& host_dir);

// The console lines telling the user that the data directory (`file`
// empty) or one of its tables cannot be written, and why.
std::vector<std::string> read_only_data_lines(const std::string& host_dir, const std::string& file,
                                              const std::string& reason);

// The console lines telling the user that files of the league in
// `host_dir` have names that differ only in letter case (each group of
// `twins` as the host spells them), so the program cannot tell which holds
// the league.
std::vector<std::string> case_twin_lines(const std::string& host_dir,
                                         const std::vector<std::vector<std::string>>& twins);

}  // namespace lr
