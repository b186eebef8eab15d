#pragma once
// Tables prepared beside the league's own for a FileSwap: opened alone to
// look at them or change them, indexed, and named as the data directory
// names the file they replace.

#include <functional>
#include <string>
#include <string_view>

#include "db/keys.h"
#include "platform/table/file_swap.h"
#include "platform/table/workarea.h"

namespace lr {

// The name the data directory knows `file` by (its own spelling when the
// file exists, else the program's).
std::string name_in_data_directory(std::string_view file);

// Opens the table at `host_path` (a staged one, or a backup file) alone
// under `alias`, runs `fn` on it, and closes it.
void with_table_alone(const std::string& host_path, std::string_view alias,
                       const std::function<void(WorkArea&)>& fn);

// Whether the two host files hold the same bytes (both read once, a piece
// at a time); false when either cannot be read.
bool same_bytes(const std::string& a, const std::string& b);

// Stages the index `file` of a staged table (open in `area`).
void stage_index(FileSwap& swap, WorkArea& area, std::string_view file, const KeyDef& key);

}  // namespace lr
