/*
 * Turns help sources into entries for the help table. read_help_folder walks its groups in a fixed
 * order and hands each file's whole content to parse_help_source. That reads the header, then the
 * text, checks the window against the screen and copies the finished entry for each pair of names.
 * Header and text share one line reader and its counter, so an error can name its line. The first
 * error is thrown and ends the whole read.
 */
#include "helptext/help_source.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lr {
namespace {

std::string trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  std::istringstream in{std::string(s)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

[[noreturn]] void bad(std::string_view name, int line, const std::string& why) {
  throw std::runtime_error(std::string(name) + ":" + std::to_string(line) + ": " + why);
}

// An empty name is refused here, so a caller that accepts a blank one has to add it after this
// check.
bool valid_name(const std::string& n) {
  if (n.empty() || n.size() > kHelpNameWidth) return false;
  if (n == "-") return true;
  return std::all_of(n.begin(), n.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

}  // namespace

std::vector<HelpEntry> parse_help_source(std::string_view source, std::string_view name) {
  HelpEntry e;
  std::vector<std::string> procs, vars;
  bool have_proc = false, have_var = false, have_lines = false;
  int lineno = 0;
  std::size_t pos = 0;
  // A last line without a newline still counts, and a final newline adds no empty line. The CR of
  // a CR LF ending is dropped. The counter moves only when a line was read, so an error at the end
  // of the source names its last line.
  auto next_line = [&](std::string& out) {
    if (pos >= source.size()) return false;
    auto nl = source.find('\n', pos);
    if (nl == std::string_view::npos) nl = source.size();
    out = std::string(source.substr(pos, nl - pos));
    if (!out.empty() && out.back() == '\r') out.pop_back();
    pos = nl + 1;
    ++lineno;
    return true;
  };

  std::string line;
  for (;;) {
    if (!next_line(line)) bad(name, lineno, "the header does not end with a blank line");
    if (trim(line).empty()) break;
    const auto colon = line.find(':');
    if (colon == std::string::npos) bad(name, lineno, "expected NAME: value");
    const std::string key = trim(line.substr(0, colon));
    const std::string value = trim(line.substr(colon + 1));
    // The whole value has to be digits in range: "12x", "+5", an empty value and one too large for
    // int all fail.
    auto number = [&](int lo, int hi) {
      int v = 0;
      const auto r = std::from_chars(value.data(), value.data() + value.size(), v);
      if (r.ec != std::errc() || r.ptr != value.data() + value.size() || v < lo || v > hi)
        bad(name, lineno, key + " must be a number from " + std::to_string(lo) + " to " + std::to_string(hi));
      return v;
    };
    if (key == "HELPPROC") {
      procs = words(value);
      // The blank name goes in before the check, so an empty HELPPROC is an error. HELPRVAR adds
      // its blank after the check and may be empty.
      if (procs.empty()) procs.push_back("");
      for (const auto& p : procs)
        if (!valid_name(p)) bad(name, lineno, "HELPPROC must hold upper-case names of at most 10 characters or -");
      have_proc = true;
    } else if (key == "HELPRVAR") {
      vars = words(value);
      for (const auto& v : vars)
        if (!valid_name(v)) bad(name, lineno, "HELPRVAR must hold upper-case names of at most 10 characters or -");
      if (vars.empty()) vars.push_back("");
      have_var = true;
    } else if (key == "HELPROW") {
      e.row = number(1, 22);
    } else if (key == "HELPCOL") {
      e.col = number(1, 76);
    } else if (key == "HELPWIDTH") {
      e.width = number(1, 77);
    } else if (key == "HELPLINES") {
      e.lines = number(1, 22);
      // Tells a given height from the default in e. Without HELPLINES, at row 6, a text of 5 lines
      // gets 5 and one of 30 gets 17, since 23 - 6 = 17.
      have_lines = true;
    } else {
      bad(name, lineno, "unknown header line " + key);
    }
  }
  if (!have_proc || !have_var) bad(name, lineno, "the header needs HELPPROC and HELPRVAR");
  // Reading the text moves the counter on, while the window errors below belong to the header.
  const int header_end = lineno;

  std::vector<std::string> body;
  while (next_line(line)) {
    for (unsigned char c : line)
      if (c >= 0x80 || (c < 0x20 && c != '\t')) bad(name, lineno, "the text must be plain ASCII");
    // A tab becomes one blank, not a jump to a tab stop. This and the cut of trailing blanks come
    // before the width check, so neither can make a line too wide.
    std::replace(line.begin(), line.end(), '\t', ' ');
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Lines are kept as written, so the window shows the text as laid out.
    if (static_cast<int>(line.size()) > e.width)
      bad(name, lineno, "the line is wider than HELPWIDTH (" + std::to_string(e.width) + ")");
    body.push_back(line);
  }
  while (!body.empty() && body.back().empty()) body.pop_back();
  if (body.empty()) bad(name, lineno, "the help text is empty");
  // Without HELPLINES the window is as high as the text, as far as it fits.
  if (!have_lines) e.lines = std::clamp(static_cast<int>(body.size()), 1, std::max(1, 23 - e.row));
  // The window, its frame and its shadow stay clear of the instruction line
  // and of the right edge.
  if (e.row + e.lines > 23) bad(name, header_end, "the window runs into the instruction line");
  // At the default column 12 the widest window is 65, as 12 + 65 + 2 = 79.
  if (e.col + e.width + 2 > 79) bad(name, header_end, "the window and its shadow run off the right edge");
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (i) e.text += "\r\n";
    e.text += body[i];
  }

  // Neither list is empty here, so there is at least one entry. Two procedures and three fields
  // give six, the first procedure's three in front.
  std::vector<HelpEntry> out;
  for (const auto& p : procs)
    for (const auto& v : vars) {
      out.push_back(e);
      out.back().proc = p;
      out.back().var = v;
    }
  return out;
}

std::vector<HelpEntry> read_help_folder(const std::filesystem::path& dir) {
  std::vector<HelpEntry> all;
  for (const char* group : {"first", "fields", "screens", "general"}) {
    const auto sub = dir / group;
    // A group without a folder is skipped, so a wrong dir gives an empty list, not an error.
    if (!std::filesystem::is_directory(sub)) continue;
    std::vector<std::filesystem::path> files;
    for (const auto& f : std::filesystem::directory_iterator(sub))
      if (f.is_regular_file() && f.path().extension() == ".txt") files.push_back(f.path());
    // The directory iterator promises no order, and the order of the entries matters to the
    // lookup.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      if (!in) throw std::runtime_error(f.string() + ": cannot be read");
      std::ostringstream ss;
      ss << in.rdbuf();
      const std::string rel = std::string(group) + "/" + f.filename().string();
      for (auto& e : parse_help_source(ss.str(), rel)) all.push_back(std::move(e));
    }
  }
  return all;
}

}  // namespace lr
