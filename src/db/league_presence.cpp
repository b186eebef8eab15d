/*
 * Decides from raw header bytes and file sizes whether a directory already holds a league.
 * made_again_at_start combines that answer with the table's own state, naming the table as the
 * exception so that it is not counted as evidence.
 */
#include "db/league_presence.h"

#include <cstdio>
#include <filesystem>

#include "platform/table/dbf.h"
#include "platform/table/transaction.h"

namespace lr {
namespace {

// A record's bytes follow the header, or the header counts one: whatever
// the rest of the file is like, a league wrote there.
bool holds_a_record(const std::string& host_path) {
  if (Table::cannot_hold_records(host_path)) return false;
  std::FILE* in = std::fopen(host_path.c_str(), "rb");
  if (!in) return false;
  unsigned char h[12] = {};
  const size_t n = std::fread(h, 1, sizeof h, in);
  std::fclose(in);
  if (n < sizeof h) return false;
  const uint32_t count = uint32_t(h[4]) | uint32_t(h[5]) << 8 | uint32_t(h[6]) << 16 | uint32_t(h[7]) << 24;
  const uint32_t header = uint32_t(h[8]) | uint32_t(h[9]) << 8;
  std::error_code ec;
  // On failure the size is the largest uintmax_t, which would pass for records; hence the test of
  // ec below.
  const uintmax_t size = std::filesystem::file_size(host_path, ec);
  // The one byte allowed past the header is an end mark. With a header of 194 bytes and a count of
  // 0, a size of 195 holds nothing and 196 counts as a record.
  return count > 0 || (!ec && size > uintmax_t{header} + 1);
}

}  // namespace

bool league_lives_here(const WorkAreas& areas, std::string_view except) {
  std::error_code ec;
  if (std::filesystem::exists(journal_path(areas.data_directory()), ec)) return true;
  for (const LeagueTable& t : league_tables())
    if (!t.supplied && t.file != except && areas.exists(t.file) && holds_a_record(areas.path_of(t.file)))
      return true;
  return false;
}

bool made_again_at_start(const WorkAreas& areas, const LeagueTable& table) {
  if (table.supplied || !areas.exists(table.file)) return false;
  return Table::cannot_hold_records(areas.path_of(table.file)) && !league_lives_here(areas, table.file);
}

}  // namespace lr
