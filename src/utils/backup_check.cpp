#include "utils/backup_check.h"

#include "db/league_check.h"
#include "db/league_files.h"
#include "db/table_salvage.h"
#include "platform/core/error.h"
#include "utils/staged_tables.h"

namespace lr {
namespace {

constexpr size_t kDescriptor = 32;

// A header one byte longer than its field list needs reads every record a
// byte off. Some writers pad the header with a NUL after the end mark;
// anything else in that byte is a record's first byte.
std::string header_length_problem(const TableExamination& ex, TableBytes& bytes) {
  const size_t base = kDescriptor + kDescriptor * ex.fields.size();
  char after = '\0';
  if (ex.header_len != base + 2 || bytes.read(base + 1, &after, 1) != 1 || after == '\0') return "";
  return "the header length " + std::to_string(ex.header_len) + " does not match the " +
         std::to_string(ex.fields.size()) + " fields";
}

// The table store's own refusal of the file, opened as the restore opens it
// (what the check passes, the store takes: this only makes sure that no
// refusal of a backup file reaches the error handler as the league's).
std::string open_problem(const std::string& host_path) {
  const ErrorHandler saved = error_handler();
  set_error_handler(nullptr);  // a refusal comes back here as a Failure
  std::string why;
  try {
    with_table_alone(host_path, "BACKUP", [](WorkArea&) {});
  } catch (const Failure& f) {
    why = f.error().message;
  } catch (...) {
    set_error_handler(saved);
    throw;
  }
  set_error_handler(saved);
  return why;
}

}  // namespace

std::string backup_damage(const BackupTable& table, const std::string& host_path) {
  const LeagueTable* league = nullptr;
  for (const LeagueTable& t : league_tables())
    if (t.file == table.table) league = &t;
  // Read a piece at a time: a backup of any size is checked in a fixed
  // amount of memory.
  const std::unique_ptr<TableBytes> bytes = host_table_bytes(host_path);
  if (!bytes) return "it cannot be read";
  if (!league) return "";
  const TableExamination ex = examine_table(*bytes, std::string(table.backup), league->layouts);
  if (!ex.header_problems.empty()) return ex.header_problems.front();
  // Before the values: it is why they do not read.
  if (const std::string why = header_length_problem(ex, *bytes); !why.empty()) return why;
  if (!ex.value_problems.empty()) return ex.value_problems.front();
  return open_problem(host_path);
}

}  // namespace lr
