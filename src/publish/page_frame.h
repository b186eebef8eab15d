#pragma once
// What every page of the site shares: the head with its inline style (no
// script, no font, image or style from elsewhere), the links between the
// pages, and the helpers that build table rows. Pages are plain HTML that
// reads at a phone's width without sideways scrolling, and prints.

#include <string>
#include <string_view>

namespace lr {

// Starts a page: `title` (already escaped) in the head and as its heading;
// `up` is "" for a page at the top of the site, "../" for one below it.
void begin_page(std::string& out, std::string_view league, std::string_view title, std::string_view up);
void end_page(std::string& out, std::string_view up);

// A row of cells: each text (already escaped) in a <td>; the first cell
// left-aligned (a name), the others right-aligned (figures).
class Row {
 public:
  explicit Row(std::string& out) : out_(out) { out_ += "<tr>"; }
  ~Row() { out_ += "</tr>\n"; }
  Row(const Row&) = delete;
  Row& operator=(const Row&) = delete;
  Row& name(std::string_view escaped);
  Row& cell(std::string_view escaped);
  // A date: left-aligned, kept on one line.
  Row& date(std::string_view escaped);
  // A figure with its label, which shows beside it where the table is laid
  // out as cards (a phone's width: see the style).
  Row& cell(std::string_view label, std::string_view escaped);
  // A text with its label, left-aligned.
  Row& text(std::string_view label, std::string_view escaped);

 private:
  std::string& out_;
};

// "bowler/0012.html": the page of member 12.
std::string bowler_page_name(int member);

}  // namespace lr
