/*
 * Measures the league tables and tells what kind of drive a path names. FILESIZE gives -1 instead
 * of an error, and the two sums treat that differently: TOTSPACE adds it as it is, while
 * backup_space_needed skips it.
 */
#include "utils/disk_checks.h"

#include <cmath>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/files.h"
#include "platform/dos/names.h"
#include "platform/table/workarea.h"
#include "league/settings.h"

namespace lr {

double FILESIZE(std::string_view name) {
  if (has_wildcard(name)) return -1;
  const auto size = file_size(name);
  return size ? static_cast<double>(*size) : -1;
}

double FILESIZE() { return -1; }

double DRVNUM(std::string_view path) {
  if (path.empty() || path.front() < 'A' || path.front() > 'Z') return 0;
  return path.front() - 'A' + 1;
}

bool ISFIXED(std::string_view drive) {
  if (drive.empty()) return false;
  const char letter = drive_letter(drive.front());
  return letter && dos().is_fixed(letter);
}

bool ISFIXED() { return false; }

namespace {

constexpr const char* kTables[] = {"BOWLER.DBF", "TEAM.DBF", "SCORES.DBF", "TSCORES.DBF", "RULES.DBF", "AWARDS.DBF"};

}  // namespace

double TOTSPACE() {
  work_areas().close_all();  // so that every size on disk is final
  double total = 0;
  for (const char* t : kTables) total += FILESIZE(DATAPATH() + t);
  return total;
}

// With 4096-byte blocks a 5000-byte table counts as 8192, on top of the 8192 the total starts
// from. A block below 1 is raised to 1, which keeps the division valid.
double backup_space_needed(double block) {
  work_areas().close_all();
  if (block < 1) block = 1;
  double total = 2 * block;  // the plan, the generation's directory
  for (const char* t : kTables) {
    const double size = FILESIZE(DATAPATH() + t);
    if (size > 0) total += std::ceil(size / block) * block;
  }
  return total;
}

}  // namespace lr
