/*
 * Runs poppler's tools through a shell and picks their text output apart with regular expressions.
 * The words of a PDF and the bytes of a printer both go through place() into a grid of cells and
 * through lines_of() into lines, which is what makes the two results comparable. A tool that fails
 * is reported as a test failure without an exception, so the caller still gets a result from
 * whatever output there was.
 */
#include "support/pdf_read.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/core/cp437.h"
#include "platform/pdf/font.h"
#include "platform/pdf/grid.h"
#include "support/tmux.h"

namespace lr::test {

namespace {

std::string quoted(const std::filesystem::path& p) { return shell_quote(p.string()); }

// The text of an XML text node or attribute as it was.
std::string unescaped(std::string s) {
  // "&amp;" has to come last: "&amp;lt;" stands for the text "&lt;", and replacing the ampersand
  // first would turn it into "<".
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities)
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1))
      s.replace(at, std::string_view(from).size(), to);
  return s;
}

// The code points of UTF-8 text, each kept as its own UTF-8 bytes.
std::vector<std::string> characters(const std::string& utf8) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < utf8.size();) {
    // The lead byte gives the length, so 0xE2 takes three bytes. A stray continuation byte (0x80
    // to 0xBF) counts as a character of its own.
    std::size_t n = 1;
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b >= 0xF0) n = 4;
    else if (b >= 0xE0) n = 3;
    else if (b >= 0xC0) n = 2;
    out.push_back(utf8.substr(i, n));
    i += n;
  }
  return out;
}

// Grid cells as lines: each row's cells joined, trailing blanks and empty
// rows at the end left out.
PageLines lines_of(const std::vector<std::vector<std::string>>& cells) {
  PageLines lines;
  for (const auto& row : cells) {
    std::string line;
    // A cell that was never filled is an empty string and has to count as one blank, or the text
    // after it would move left.
    for (const std::string& c : row) line += c.empty() ? " " : c;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Grows the grid just far enough for the cell, so rows may differ in length. When a cell is filled
// twice the later character stays.
void place(std::vector<std::vector<std::string>>& cells, std::size_t row, std::size_t col, std::string c) {
  if (row >= cells.size()) cells.resize(row + 1);
  if (col >= cells[row].size()) cells[row].resize(col + 1);
  cells[row][col] = std::move(c);
}

}  // namespace

std::string command_output(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) {
    ADD_FAILURE() << "cannot run " << command;
    return out;
  }
  char buf[4096];
  // The pipe is read to its end before pclose, which waits for the command; a command still
  // writing into a full pipe would not end.
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int status = pclose(p);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << command << " failed (poppler-utils installed?)\n" << out;
  return out;
}

int pdf_page_count(const std::filesystem::path& pdf) {
  const std::string info = command_output("pdfinfo " + quoted(pdf));
  std::smatch m;
  if (!std::regex_search(info, m, std::regex("Pages: +([0-9]+)"))) {
    ADD_FAILURE() << "pdfinfo gives no page count\n" << info;
    return -1;
  }
  return std::stoi(m[1]);
}

std::vector<PageLines> pdf_page_lines(const std::filesystem::path& pdf) {
  const std::string xml = command_output("pdftotext -bbox " + quoted(pdf) + " -");
  const pdf::Font font(pdf::find_font());
  const std::regex page_re(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
  const std::regex word_re(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::vector<PageLines> pages;
  std::size_t at = 0;
  std::smatch page;
  while (std::regex_search(xml.begin() + static_cast<long>(at), xml.end(), page, page_re)) {
    const double width = std::stod(page[1]);
    // Match positions count from where the search began, so `at` is added to get an offset into
    // the whole text.
    const std::size_t start = at + static_cast<std::size_t>(page.position(0) + page.length(0));
    const std::size_t end = xml.find("</page>", start);
    const std::string body = xml.substr(start, end - start);
    std::vector<std::vector<std::string>> cells;
    for (auto w = std::sregex_iterator(body.begin(), body.end(), word_re); w != std::sregex_iterator(); ++w) {
      const double x0 = std::stod((*w)[1]), y0 = std::stod((*w)[2]), y1 = std::stod((*w)[4]);
      // A word's box is as high as a row: the font's ascent and descent.
      const double line = y1 - y0;
      const double size = line / font.line_height();
      const double pitch = size * font.advance();
      // The grid is centred on the page. With a width of 612, 80 columns and a pitch of 6, the
      // left edge is (612 - 480) / 2 = 66, and a word at x 96 starts in column 5.
      const double left = (width - pdf::kColumns * pitch) / 2;
      // The middle of the box is used because its edges lie on row borders, where a small rounding
      // error would change the row. With a margin of 36 and rows 12 high, a box from 60 to 72
      // gives (66 - 36) / 12 = 2.5, so row 2.
      const auto row = static_cast<std::size_t>(std::floor(((y0 + y1) / 2 - pdf::kMargin) / line));
      const auto col = static_cast<std::size_t>(std::lround((x0 - left) / pitch));
      std::size_t c = col;
      for (std::string& ch : characters(unescaped((*w)[5]))) place(cells, row, c++, std::move(ch));
    }
    // A page without words is added too, as an empty list, so that indexes still match page
    // numbers.
    pages.push_back(lines_of(cells));
    at = end;
  }
  return pages;
}

std::vector<PageLines> printed_page_lines(std::string_view bytes) {
  std::vector<PageLines> pages;
  std::vector<std::vector<std::string>> cells;
  std::size_t row = 0, col = 0;
  bool shows = false;
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b == '\r') {
      col = 0;
    } else if (b == '\n') {
      // The column is kept: "AB\nC" puts the C in column 2 of the next row, and only a carriage
      // return goes back to column 0.
      ++row;
    } else if (b == '\f') {
      pages.push_back(lines_of(cells));
      cells.clear();
      row = col = 0;
      shows = false;
    } else {
      const bool blank = b == ' ' || b == 0x00 || b == 0xFF;
      shows = shows || !blank;
      place(cells, row, col++, blank ? " " : utf8_from_cp437(std::string(1, ch)));
    }
  }
  if (shows) pages.push_back(lines_of(cells));
  return pages;
}

std::vector<PdfFont> pdf_fonts(const std::filesystem::path& pdf) {
  const std::string text = command_output("pdffonts " + quoted(pdf));
  std::vector<PdfFont> fonts;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);  // the column titles
  std::getline(in, line);  // the rule under them
  // The type is matched lazily because it may hold a space ("CID TrueType"); the one-word encoding
  // after it and the two numbers at the end must be there but are not kept.
  const std::regex row_re(R"re(^(\S+)\s+(.+?)\s+(\S+)\s+(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+\s*$)re");
  while (std::getline(in, line)) {
    std::smatch m;
    if (!std::regex_match(line, m, row_re)) {
      ADD_FAILURE() << "pdffonts line not understood: " << line;
      continue;
    }
    fonts.push_back({m[1], m[2], m[4] == "yes", m[5] == "yes", m[6] == "yes"});
  }
  return fonts;
}

std::vector<std::pair<std::string, int>> pdf_bookmarks(const std::filesystem::path& pdf) {
  const std::string xml = command_output("pdftohtml -xml -i -q -stdout " + quoted(pdf));
  std::vector<std::pair<std::string, int>> marks;
  // Looks at the items alone and not at the lists around them, so nested bookmarks come out flat,
  // in document order.
  const std::regex item_re(R"re(<item page="([0-9]+)">([^<]*)</item>)re");
  for (auto m = std::sregex_iterator(xml.begin(), xml.end(), item_re); m != std::sregex_iterator(); ++m)
    marks.emplace_back(unescaped((*m)[2]), std::stoi((*m)[1]));
  return marks;
}

}  // namespace lr::test
