/*
 * Moves a league's teams and members between CSV files and its tables, without the screen. The
 * public functions pick the operands and pass them to run_import or run_export, which do their
 * table work inside run_on_league and first ask league_is_ready whether the tables can be used. An
 * import reads its files before it touches the league; an export builds all its bytes in memory
 * and then has write_file replace the target.
 */
#include "shell/roster_commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "db/tables.h"
#include "league/settings.h"
#include "platform/dos/disk.h"
#include "platform/core/visible_text.h"
#include "platform/table/workarea.h"
#include "roster/roster_export.h"
#include "roster/roster_import.h"
#include "shell/league_command.h"

namespace lr {
namespace {

// Reads in binary so that the importer gets the bytes as they are on disk. nullopt means the file
// could not be read and the user has been told; an empty file gives an empty string. The directory
// test is needed because some hosts let a directory be opened as a stream.
std::optional<std::string> read_file(const std::string& path, std::FILE* err) {
  std::ifstream in(path, std::ios::binary);
  std::error_code ec;
  if (!in || std::filesystem::is_directory(path, ec)) {
    std::fprintf(err, "laneroll: cannot read %s: %s\n", visible_on_stream(path).c_str(),
                 std::strerror(errno ? errno : ENOENT));
    return std::nullopt;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The tables an import writes are there, in the layout of this version.
bool league_is_ready(WorkAreas& areas, const std::string& dir, std::FILE* err) {
  // Existence is checked before use is called on a table, and the first file missing is the one
  // named.
  for (std::string_view file : {kBowlerFile, kTeamFile, kRulesFile}) {
    std::error_code ec;
    if (!std::filesystem::exists(areas.path_of(file), ec)) {
      std::fprintf(err, "laneroll: %s holds no league (no %.*s): start laneroll there once to set one up\n",
                   visible_on_stream(dir).c_str(), static_cast<int>(file.size()), file.data());
      return false;
    }
  }
  WorkArea& bowler = areas.use(kBowlerFile);
  WorkArea& teams = areas.use(kTeamFile);
  // The layout is judged by the number of fields alone; a table with the right count but other
  // names or types passes here.
  const bool current = bowler.field_count() == static_cast<int>(bowler_fields().size()) &&
                       teams.field_count() == static_cast<int>(team_fields().size());
  // Closed on both outcomes, before the import or export starts its own work on the areas.
  areas.close_all();
  if (!current)
    std::fprintf(err, "laneroll: the tables in %s are of an earlier version's layout: start laneroll there once "
                      "to bring them up to date\n",
                 visible_on_stream(dir).c_str());
  return current;
}

// Faults go to err, one line each, and then no count is printed. Without faults one line goes to
// out, such as "new.csv: 3 members added, 2 changed"; a dry run says "would be added" and that
// nothing was written.
void report(const roster::ImportResult& r, const std::string& file, const char* what, bool dry_run,
            std::FILE* out, std::FILE* err) {
  const std::string shown = visible_on_stream(file);
  for (const roster::Fault& f : r.faults) std::fprintf(err, "%s\n", visible_on_stream(f.text(file)).c_str());
  if (!r.faults.empty()) return;
  std::fprintf(out, "%s: %d %s %s, %d changed%s\n", shown.c_str(), r.added, what,
               dry_run ? "would be added" : "added", r.changed, dry_run ? " (a dry run: nothing written)" : "");
}

// A name left unset means that kind of row is not part of this import: its file is neither read
// nor reported.
struct Files {
  std::optional<std::string> teams = {}, members = {};  // the files' names
};

// A file that cannot be read ends the command with kExitUsage before the league is locked or
// recovered. Faults in the rows end it with kExitFailed, in a dry run as well, so the status tells
// whether the files would go in.
int run_import(const CommandCall& call, std::FILE* out, std::FILE* err, const Files& names) {
  roster::ImportFiles files;
  if (names.teams) {
    auto bytes = read_file(*names.teams, err);
    if (!bytes) return kExitUsage;
    files.teams = std::move(*bytes);
  }
  if (names.members) {
    auto bytes = read_file(*names.members, err);
    if (!bytes) return kExitUsage;
    files.members = std::move(*bytes);
  }
  const bool dry_run = call.has("--dry-run");
  return run_on_league(call, out, err, {}, [&](WorkAreas& areas, const std::string& dir) {
    if (!league_is_ready(areas, dir, err)) return kExitFailed;
    // Set both ways, on or off, and before import_roster runs.
    ISFIVEPIN(call.has("/5"));
    const roster::ImportResults r = roster::import_roster(areas, files, !dry_run);
    if (names.teams) report(r.teams, *names.teams, "teams", dry_run, out, err);
    if (names.members) report(r.members, *names.members, "members", dry_run, out, err);
    if (r.faulty()) {
      std::fprintf(err, "laneroll: nothing was written; mend the rows above and import again\n");
      return kExitFailed;
    }
    return kExitDone;
  });
}

// The file replaced whole: written and synced beside itself, then renamed
// over it and the rename synced, so that a crash or a power cut leaves the
// earlier file or the new one.
bool write_file(const std::string& path, const std::string& bytes, std::FILE* err) {
  // Beside the target, so that the rename stays within one file system.
  const std::string temp = path + ".part";
  int e = disk::remove(temp);  // one a stopped export left
  // Each step runs if those before it gave 0, so e keeps the first error for the message. The
  // block ends the life of fd before the rename.
  if (e == 0) {
    Fd fd;
    e = disk::create(temp, fd);
    if (e == 0) e = disk::pwrite_all(fd.get(), bytes.data(), bytes.size(), 0);
    // The bytes must reach the disk before the name does; otherwise a power cut after the rename
    // could leave the new name on an incomplete file.
    if (e == 0) e = disk::fsync(fd.get());
  }
  if (e == 0) e = disk::rename(temp, path);
  if (e == 0) e = disk::sync_directory(parent_directory(path));
  // True promises that the rename is synced too. When sync_directory is the step that failed, the
  // result is false although path already names the new file.
  if (e == 0) return true;
  std::fprintf(err, "laneroll: cannot write %s: %s\n", visible_on_stream(path).c_str(), std::strerror(e));
  disk::remove(temp);
  return false;
}

// The command table has to ensure the operand: at throws when it is missing, and that happens
// outside run_on_league and its handlers. The file is written while the league is still locked.
int run_export(const CommandCall& call, std::FILE* out, std::FILE* err, bool members) {
  const std::string& file = call.operands.at(0);
  return run_on_league(call, out, err, {}, [&](WorkAreas& areas, const std::string& dir) {
    if (!league_is_ready(areas, dir, err)) return kExitFailed;
    const roster::Export e = members ? roster::export_members(areas) : roster::export_teams(areas);
    if (!write_file(file, e.bytes, err)) return kExitFailed;
    std::fprintf(out, "%s: %d %s written\n", visible_on_stream(file).c_str(), e.rows, members ? "members" : "teams");
    return kExitDone;
  });
}

}  // namespace

int run_export_members(const CommandCall& call, std::FILE* out, std::FILE* err) {
  return run_export(call, out, err, true);
}

int run_export_teams(const CommandCall& call, std::FILE* out, std::FILE* err) {
  return run_export(call, out, err, false);
}

int run_import_members(const CommandCall& call, std::FILE* out, std::FILE* err) {
  return run_import(call, out, err, {.members = call.operands.at(0)});
}

int run_import_teams(const CommandCall& call, std::FILE* out, std::FILE* err) {
  return run_import(call, out, err, {.teams = call.operands.at(0)});
}

int run_import_roster(const CommandCall& call, std::FILE* out, std::FILE* err) {
  // The order on the command line is teams first, then members.
  return run_import(call, out, err, {.teams = call.operands.at(0), .members = call.operands.at(1)});
}

}  // namespace lr
