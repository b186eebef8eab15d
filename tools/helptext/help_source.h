#pragma once
// The help texts as they stand in the repository (help/), before the build
// writes them into the help table. A text file starts with a header of
// "NAME: value" lines, a blank line, then the text:
//
//   HELPPROC: BOWLRULE
//   HELPRVAR: -
//   HELPROW: 6
//   HELPCOL: 12
//   HELPWIDTH: 54
//   HELPLINES: 12
//
//   The rules of your league ...
//
// The window's place and size may be left out: row 6, column 12, width 54,
// and as many lines as the text has (as far as they fit above row 23).
// HELPPROC may name several procedures and HELPRVAR several fields
// (blank-separated): one record for each pair, same text. "-" is stored as
// it stands and matches no procedure or variable; an empty HELPRVAR is
// stored blank (and then matches every empty name).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lr {

struct HelpEntry {
  std::string proc;  // HELPPROC
  std::string var;   // HELPRVAR
  int row = 6, col = 12, width = 54, lines = 12;
  std::string text;  // lines joined with CR LF, as a memo holds them
};

// The name each field of the help table may hold at most.
inline constexpr std::size_t kHelpNameWidth = 10;

// Parses one source; throws std::runtime_error naming the source and line.
std::vector<HelpEntry> parse_help_source(std::string_view source, std::string_view name);

// All sources of the help folder in table order: help/first, help/fields,
// help/screens, then help/general, each by file name. A field's text must
// come before the text of the screen it stands on, because a screen's text
// answers for every field of its procedure. help/first holds the texts of
// procedures whose field shares its name with a field of other screens that
// asks for something else (the recaps' night and the scoring date are both
// dGameDate): there the procedure's own text has to be found first.
std::vector<HelpEntry> read_help_folder(const std::filesystem::path& dir);

}  // namespace lr
