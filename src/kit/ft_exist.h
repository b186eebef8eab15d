#pragma once
// Whether a drive or directory exists: the data path test of start-up and
// the backup location test.

#include <string_view>

namespace lr {

// True for an empty text, for a bare drive ("C:") or drive root ("C:\") of
// an existing drive, and for an existing directory (with or without one
// trailing "\"). False when a ":" stands anywhere but second, for a plain
// file and for anything missing. Trailing blanks do not count; letter case
// does not matter.
bool FT_EXIST(std::string_view path);

}  // namespace lr
