#pragma once
// League tables written and checked by independent dBASE readers
// (tests/fixtures/league_tables.py under Debian's /usr/bin/python3 with
// python3-dbf and python3-dbfread). Tests that need them skip when the
// readers are missing.

#include <initializer_list>
#include <string>
#include <string_view>

namespace lr::test {

// Whether /usr/bin/python3 can import dbf and dbfread.
bool have_dbf_readers();

// Writes the sample tables into dir, each given as "TABLE:FIELDS" (the first
// FIELDS fields of the current layout) or "TABLE" (the current layout).
// Returns "" on success, else what the writer said.
std::string write_league_tables(const std::string& dir, std::initializer_list<std::string_view> wanted);

// Reads the tables of dir with dbfread and compares them with the sample
// records upgraded from the given field counts ("TABLE:FIELDS"). Returns ""
// when they agree, else the differences.
std::string check_league_tables(const std::string& dir, std::initializer_list<std::string_view> wanted);

}  // namespace lr::test
