#pragma once
// Whether a table and its index were left in step by the program: the
// program gives an index the modification time of its table, to the
// nanosecond, when it leaves the two in step (a work area that wrote its
// table closes, or lets go of the index; an index is built from its
// table). Any other write to either file (another program, a copy without
// its times, a run that ended without closing) leaves the two times apart,
// and the start checks that index against every record (db/index_freshness.h).

#include <cstdint>
#include <optional>
#include <string>

namespace lr {

// The time of the last write to the file, in nanoseconds; nullopt when it
// cannot be looked at (missing).
std::optional<int64_t> modified_ns(const std::string& host_path);

// Both files are there and were left in step: the same modification time.
bool written_in_step(const std::string& table_path, const std::string& index_path);

// Gives the index its table's modification time. Best effort: nothing of the
// file changes, and an index that cannot be marked costs a check at the
// next start.
void mark_in_step(const std::string& index_path, const std::string& table_path) noexcept;

}  // namespace lr
