/*
 * Appends the HTML that the site's pages share to a string the caller owns. begin_page stops
 * inside the open main element, the caller adds the body, and end_page closes what was left open,
 * so the two belong together and take the same `up`. Row writes its opening tag when made and its
 * closing tag when destroyed, and its methods return the row so that cells can be chained. Text is
 * inserted as it comes, so escaping is the caller's work.
 */
#include "publish/page_frame.h"

#include <cstdio>

namespace lr {
namespace {

// Sizes in rem of the browser's 16 px: the smallest text is 0.8125rem (13 px).
constexpr std::string_view kStyle = R"(<style>
html{-webkit-text-size-adjust:100%;text-size-adjust:100%}
body{margin:0 auto;max-width:62rem;padding:0 .5rem 1rem;font:1rem/1.4 system-ui,-apple-system,"Segoe UI",Roboto,Helvetica,Arial,sans-serif;color:#111;background:#fff}
header{border-bottom:2px solid #246;margin-bottom:.5rem}
.league{margin:.5rem 0 .25rem;font-weight:600;color:#246}
nav{margin:0 0 .5rem}
nav a{display:inline-block;margin:0 1rem .25rem 0}
a{color:#0645ad}
h1{font-size:1.4rem;margin:.75rem 0 .25rem}
h1,.league,table.summary td{overflow-wrap:anywhere}
h2{font-size:1.15rem;margin:1.25rem 0 .25rem}
p{margin:.25rem 0 .75rem}
table{border-collapse:collapse;width:100%;margin:.25rem 0 1rem;font-size:.875rem}
th,td{padding:.25rem .3rem;border-bottom:1px solid #ccd;text-align:right;vertical-align:top}
th{background:#eef1f6;font-weight:600}
th.name,td.name{text-align:left;overflow-wrap:anywhere}
td.date{text-align:left;white-space:nowrap}
td.text,th.text{text-align:left}
@media (max-width:40rem){
table.cards,table.cards tbody,table.cards tr,table.cards td{display:block}
table.cards thead{display:none}
table.cards tr{border-bottom:1px solid #ccd;padding:.25rem 0}
table.cards td{border:0;padding:0 .3rem;text-align:left}
table.cards td[data-label]{display:inline-block;margin-right:.5rem}
table.cards td[data-label]::before{content:attr(data-label) " ";color:#444}
table.cards td.name,table.cards td.date{font-weight:600}
table.cards tbody th{display:block}
table.cards td:not(.name):not(.date){display:inline-block;margin-right:.5rem}
table.cards td::before{color:#444}
table.nights td:nth-child(2)::before{content:"Game 1 "}
table.nights td:nth-child(3)::before{content:"Game 2 "}
table.nights td:nth-child(4)::before{content:"Game 3 "}
table.nights td:nth-child(5)::before{content:"Series "}
table.nights td:nth-child(6)::before{content:"Hcp "}
table.nights td:nth-child(7)::before{content:"Avg "}
table.stats td:nth-child(2)::before{content:"Games "}
table.stats td:nth-child(3)::before{content:"Pins "}
table.stats td:nth-child(4)::before{content:"Avg "}
table.stats td:nth-child(5)::before{content:"Hcp "}
table.stats td:nth-child(6)::before{content:"High game "}
table.stats td:nth-child(7)::before{content:"with hcp "}
table.stats td:nth-child(8)::before{content:"High series "}
table.stats td:nth-child(9)::before{content:"with hcp "}
}
tbody th{text-align:left;background:#f7f7f7}
.note{color:#444;font-size:.875rem}
footer{margin-top:1.5rem;border-top:1px solid #ccd;font-size:.875rem}
footer a{display:inline-block;margin-right:1rem}
@media print{nav,footer{display:none}body{max-width:none;padding:0}a{color:inherit;text-decoration:none}th{background:none}h2{break-after:avoid}tr{break-inside:avoid}}
</style>
)";

}  // namespace

// The league name goes in unescaped as well, so it must arrive escaped like the title. `up` is put
// before each link: with "../" a page in the bowler folder points to ../index.html.
void begin_page(std::string& out, std::string_view league, std::string_view title, std::string_view up) {
  // The charset stands ahead of the title because the title holds UTF-8 beyond ASCII: the bytes C2
  // B7 are the middle dot between page and league.
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  ((((out += title) += " \xC2\xB7 ") += league) += "</title>\n") += kStyle;
  out += "</head>\n<body>\n<header>\n<p class=\"league\">";
  (out += league) += "</p>\n<nav>";
  // The first entry spells out std::pair so that the element type can be deduced; the bare braces
  // after it are then read as the same type.
  for (auto [file, text] : {std::pair{"index.html", "Standings"}, {"averages.html", "Averages"}, {"awards.html", "Awards"}})
    ((((out += "<a href=\"") += up) += file) += "\">") += std::string(text) + "</a>";
  out += "</nav>\n</header>\n<main>\n<h1>";
  (out += title) += "</h1>\n";
}

// The data files lie at the top of the site, so a page in a folder needs its `up` here too: "../"
// gives ../scores.csv.
void end_page(std::string& out, std::string_view up) {
  out += "</main>\n<footer>\n<p>The same figures as files:";
  for (const char* file : {"standings.csv", "averages.csv", "scores.csv", "league.json"})
    ((((out += " <a href=\"") += up) += file) += "\">") += std::string(file) + "</a>";
  out += "</p>\n</footer>\n</body>\n</html>\n";
}

// In the card layout this cell keeps a line to itself in bold and the figures follow below it.
Row& Row::name(std::string_view escaped) {
  ((out_ += "<td class=\"name\">") += escaped) += "</td>";
  return *this;
}

// This form carries no label of its own. In tables of class nights or stats the style supplies one
// by column position, so cells must keep their order: the second cell of a nights row is shown as
// Game 1.
Row& Row::cell(std::string_view escaped) {
  ((out_ += "<td>") += escaped) += "</td>";
  return *this;
}

Row& Row::date(std::string_view escaped) {
  ((out_ += "<td class=\"date\">") += escaped) += "</td>";
  return *this;
}

// The label lands inside a double-quoted attribute, so it must not hold a bare double quote. In a
// table of class cards at phone width, label Avg and text 187 read as Avg 187.
Row& Row::cell(std::string_view label, std::string_view escaped) {
  ((((out_ += "<td data-label=\"") += label) += "\">") += escaped) += "</td>";
  return *this;
}

Row& Row::text(std::string_view label, std::string_view escaped) {
  ((((out_ += "<td class=\"text\" data-label=\"") += label) += "\">") += escaped) += "</td>";
  return *this;
}

// The path is relative to the top of the site, and its folder must be made before the page is
// written, as publish_league does.
std::string bowler_page_name(int member) {
  char buf[32];
  // Four digits is a minimum: 12 gives 0012, while 12345 keeps all five. The longest int needs 24
  // bytes with the ending zero, so the buffer cannot cut a name short.
  std::snprintf(buf, sizeof buf, "bowler/%04d.html", member);
  return buf;
}

}  // namespace lr
