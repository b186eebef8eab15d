#pragma once
// When host files were last written: how the start tells a table written
// after its index (by another program, or by a run that ended without
// closing it) from one the program left in step with its index.
//
// The program keeps this true of its own writes: when a work area that
// wrote its table closes (or lets go of an index), each index attached to
// it is marked as written now, after the table's last write. So an index
// never looks older than its table because of the program itself.

#include <cstdint>
#include <optional>
#include <string>

namespace lr {

// The time of the last write to the file, in nanoseconds; nullopt when it
// cannot be looked at (missing).
std::optional<int64_t> modified_ns(const std::string& host_path);

// Marks the file as written now, or at `not_before` when that is later (a
// table's time ahead of this clock). Best effort: nothing of the file
// changes, and a file that cannot be marked costs at most a check at the
// next start.
void mark_written_now(const std::string& host_path, std::optional<int64_t> not_before = std::nullopt) noexcept;

}  // namespace lr
