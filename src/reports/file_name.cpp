#include "reports/file_name.h"

#include "kit/notify.h"
#include "kit/screen_lines.h"
#include "league/settings.h"
#include "platform/core/proc_scope.h"
#include "platform/core/text.h"
#include "platform/dos/files.h"
#include "platform/core/cp437.h"
#include "platform/ui/alert.h"

namespace lr {

namespace {

// '/' separates directories as '\' does: a host path such as
// /home/me/week.pdf keeps its own directory.
bool ends_in_directory(std::string_view s) {
  return !s.empty() && (s.back() == '\\' || s.back() == '/' || s.back() == ':');
}

// A point among the fourth-, third- and second-last characters: the last one
// is not looked at, so OUT.P keeps its form and "OUT." gets ".PRN" after it.
bool has_extension(std::string_view s) {
  const std::size_t n = s.size();
  for (std::size_t back = 4; back >= 2; --back)
    if (n >= back && s[n - back] == '.') return true;
  return false;
}

bool refuse(const char* why) {
  notify(why);
  return false;
}

}  // namespace

std::string complete_report_name(std::string_view name, std::string_view data_path) {
  const std::size_t first = name.find_first_not_of(' ');
  std::string s = first == std::string_view::npos ? std::string() : rtrim(name.substr(first));
  s = ascii_upper(s);
  if (s.find_first_of("\\/:") == std::string::npos) {
    s = std::string(data_path) + s;
  } else if (!data_path.empty() && s.rfind(ascii_upper(data_path), 0) == 0) {
    // The data directory as the tables are found in it: upper-casing a
    // host directory's name could lead to another one that differs only in
    // case, and the same file would get two spellings in PRTFILE.
    s = std::string(data_path) + s.substr(data_path.size());
  }
  if (ends_in_directory(s)) s += "REPORT.PRN";
  if (!has_extension(s)) s += ".PRN";
  return s;
}

bool FILEOK(std::string_view name) {
  ProcScope scope("FILEOK");
  if (name.find_first_not_of(' ') == std::string_view::npos) return refuse("No file name was entered.");
  if (name.find('*') != std::string_view::npos) return refuse("You are not allowed to use a * in the file name.");
  if (name.find('?') != std::string_view::npos) return refuse("You are not allowed to use a ? in the file name.");
  const std::string full = complete_report_name(name, DATAPATH());
  if (file_exists(full)) {
    SHOWTODO("Enter O to overwrite it or C to cancel");
    if (alert(host_text_on_screen(full) + " already exists.", {"Overwrite", "Cancel"}) != 1) return false;
  }
  PRTFILE(full);
  return true;
}

}  // namespace lr
