#pragma once
// DOS file names: comparison without regard to case and wildcard matching.

#include <string_view>

namespace lr {


bool has_wildcard(std::string_view name);

// Matches a file name against a pattern with "*" and "?" the DOS way: name
// and pattern split at their last "." into name and extension, matched part
// by part ("*" any run of characters, "?" one character or none at the end of
// a part), without regard to case. So "*.*" also matches names without a dot,
// "*" only names without one, and "FILE????.DBF" matches "file.dbf".
bool wildcard_match(std::string_view pattern, std::string_view name);

}  // namespace lr
