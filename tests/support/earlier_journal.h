#pragma once
// Journals as earlier versions of the program wrote them (the second undo
// format: the bytes a commit overwrote), for tests of a start that finds
// one and rolls it back. The program itself only reads them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/table/journal.h"

namespace lr::test {

std::string earlier_journal(const std::vector<journal::Entry>& entries, uint64_t salt);
std::string earlier_journal(const std::vector<journal::Entry>& entries);  // with a new salt

}  // namespace lr::test
