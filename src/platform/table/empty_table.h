#pragma once
// A table file emptied without touching the original: for a step that
// replaces the table whole (FileSwap) instead of cutting it down in place.

#include <string>

#include "platform/core/date.h"

namespace lr {

// Writes at `to` (a host path) the table at `from` with no record: its
// header as it stands (version, fields, code page), the record count 0, the
// last-update date `today`, then the end-of-file mark; synced. What a zap
// leaves, without copying the records. Errors name the table `shown`; a
// table with a memo file is refused (its memo would have to go too).
void write_empty_table(const std::string& from, const std::string& to, const std::string& shown, Date today);

}  // namespace lr
