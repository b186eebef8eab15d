#pragma once
// PDF files read back by poppler's own tools (pdfinfo, pdftotext, pdffonts,
// pdftohtml), and the printed bytes of a report laid out the same way, so a
// test can compare what a PDF shows with what a printer prints.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/session.h"

namespace lr::test {

// The standard output of a command run by /bin/sh; fails the test when it
// cannot be run or exits non-zero.
std::string command_output(const std::string& command);

int pdf_page_count(const std::filesystem::path& pdf);

// Each page as the lines of the 80-column grid, in UTF-8: the words that
// `pdftotext -bbox` finds, each placed at the row and column its position
// gives on the page's grid (its size read from the words' height), trailing
// blanks and trailing empty lines left out.
using PageLines = std::vector<std::string>;
std::vector<PageLines> pdf_page_lines(const std::filesystem::path& pdf);

// The same from the bytes a printer gets: a carriage return goes back to
// the first column, a line feed down a row, a form feed ends a page; each
// byte shows its CP437 glyph (0x00 and 0xFF as blanks). Bytes after the last
// form feed that show nothing make no page.
std::vector<PageLines> printed_page_lines(std::string_view bytes);

struct PdfFont {
  std::string name, type;
  bool embedded = false, subset = false, unicode = false;
};
// The fonts pdffonts lists.
std::vector<PdfFont> pdf_fonts(const std::filesystem::path& pdf);

// The bookmarks (outline entries) in order: their titles and pages.
std::vector<std::pair<std::string, int>> pdf_bookmarks(const std::filesystem::path& pdf);

}  // namespace lr::test
