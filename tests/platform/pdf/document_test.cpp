// PDF pages from printed report bytes, read back with poppler's tools: the
// pages, the text in its columns, every CP437 glyph, the embedded font, the
// bookmarks, and output that fails.

#include "platform/pdf/document.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/pdf/font.h"
#include "platform/pdf/grid.h"
#include "support/pdf_read.h"
#include "support/session.h"

namespace lr::pdf {
namespace {

// A report's bytes as the report frame prints them: CR LF and the text of
// each line, a form feed after each page.
std::string printed(const std::vector<std::vector<std::string>>& pages) {
  std::string bytes;
  for (const auto& page : pages) {
    for (const std::string& line : page) bytes += "\r\n" + line;
    bytes += '\f';
  }
  return bytes;
}

struct Report {
  std::string bookmark;
  std::string bytes;
  int page_length = 62;
};

struct PdfDocument : ::testing::Test {
  test::TempDir dir;
  Font font{find_font()};
  std::filesystem::path file = dir.path() / "out.pdf";

  std::string make(const std::vector<Report>& reports, const Paper& paper = kA4) {
    std::string pdf;
    Document doc(font, paper, [&](std::string_view b) { pdf.append(b); });
    for (const Report& r : reports) {
      doc.begin_report(r.bookmark, r.page_length);
      doc.write(r.bytes);
      doc.end_report();
    }
    doc.finish("Test League");
    std::ofstream(file, std::ios::binary) << pdf;
    return pdf;
  }
};

// Every glyph from 0x20 to 0xFF: in runs of 32 side by side, then each
// alone two columns apart.
std::vector<std::string> glyph_page() {
  std::vector<std::string> lines{"Every glyph"};
  for (int b = 0x20; b <= 0xFF; b += 32) {
    std::string run;
    for (int c = b; c < b + 32; ++c) run += static_cast<char>(c);
    lines.push_back(run);
  }
  for (int b = 0x20; b <= 0xFF; b += 16) {
    std::string spaced = "    ";
    for (int c = b; c < b + 16; ++c) spaced += std::string(1, static_cast<char>(c)) + " ";
    lines.push_back(spaced);
  }
  return lines;
}

TEST_F(PdfDocument, EachPageHoldsThePrintedTextInItsColumns) {
  const std::vector<std::string> first = {"                                 Thursday Mixed",
                                          "              Team Aggregate Point Standings as of 26.12.22",
                                          std::string(80, '-'), "",
                                          "  1 Alley Cats  \x82l\x8a ~ 10.00    & <tag> \"q\" 'a'", "", "x"};
  const std::string bytes = printed({first, glyph_page(), {"", "", "last page, after two empty lines"}});
  make({{"Team Points List", bytes}});
  EXPECT_EQ(test::pdf_page_count(file), 3);
  EXPECT_EQ(test::pdf_page_lines(file), test::printed_page_lines(bytes));
}

TEST_F(PdfDocument, OnePagePerFormFeedAndNoneAfterTheLast) {
  const struct {
    std::string bytes;
    int pages;
  } cases[] = {
      {"\r\none\f", 1},
      {"\r\none\f\r\ntwo\f\r\nthree\f", 3},
      {"\r\none\f\f\r\nthree\f", 3},  // a page left empty is still a sheet
      {"\r\none\f\r\n\r\n", 1},        // nothing shown after the last form feed
      {"\r\none\f\r\ntwo", 2},          // a last page without its form feed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(test::printed_page_lines(c.bytes).size());
    make({{"Report", c.bytes}});
    EXPECT_EQ(test::pdf_page_count(file), c.pages);
  }
}

TEST_F(PdfDocument, LongestPageFitsThePaperAndALongerOneIsMadeSmaller) {
  for (const Paper& paper : {kA4, kLetter}) {
    SCOPED_TRACE(paper.name);
    // The page length's rows, and a page that runs on past them.
    std::vector<std::string> full(static_cast<std::size_t>(page_rows(62) - 1), std::string(80, 'W'));
    std::vector<std::string> longer(static_cast<std::size_t>(page_rows(62) + 20), "line");
    longer.back() = "the last line";
    const std::string bytes = printed({full, longer});
    make({{"Report", bytes}}, paper);
    EXPECT_EQ(test::pdf_page_lines(file), test::printed_page_lines(bytes));
    const Grid g = grid_for(paper, page_rows(62), font);
    EXPECT_GE(g.left, kMargin - 0.01);
    EXPECT_LE(g.x(kColumns), paper.width - kMargin + 0.01);
    EXPECT_LE(g.top + page_rows(62) * g.line, paper.height - kMargin + 0.01);
    EXPECT_GT(g.font_size, 9) << "readable";
  }
}

TEST_F(PdfDocument, FontIsEmbeddedAsASubsetWithItsCharacters) {
  make({{"Report", printed({glyph_page()})}});
  const std::vector<test::PdfFont> fonts = test::pdf_fonts(file);
  ASSERT_FALSE(fonts.empty());
  for (const test::PdfFont& f : fonts) {
    SCOPED_TRACE(f.name);
    EXPECT_NE(f.name.find("DejaVuSansMono"), std::string::npos);
    EXPECT_TRUE(f.embedded);
    EXPECT_TRUE(f.subset);
    EXPECT_TRUE(f.unicode);
  }
}

TEST_F(PdfDocument, EachReportHasABookmarkAtItsFirstPage) {
  const std::string two = printed({{"a"}, {"b"}});
  make({{"Team Points List", two},
        {"Summary Report", ""},  // printed nothing: no page, no bookmark
        {"Jos\xC3\xA9's & <Co>", printed({{"c"}})},
        {"Averages List", two}});
  EXPECT_EQ(test::pdf_bookmarks(file),
            (std::vector<std::pair<std::string, int>>{
                {"Team Points List", 1}, {"Jos\xC3\xA9's & <Co>", 3}, {"Averages List", 4}}));
}

// A full disk, a command that stopped reading: the first bytes that cannot
// go out end the document, during the pages or at its end.
TEST_F(PdfDocument, OutputThatFailsStopsTheDocument) {
  struct Full {};
  // Text that does not compress to nothing.
  std::vector<std::string> lines;
  for (unsigned n = 1; lines.size() < 60; ++n) {
    std::string line;
    for (int c = 0; c < 80; ++c) line += static_cast<char>('!' + (n * 2654435761u >> (c % 24)) % 90);
    lines.push_back(line);
  }
  const std::string page = printed({lines});
  for (const int pages : {1, 200}) {
    SCOPED_TRACE(pages);
    int calls = 0;
    Document doc(font, kA4, [&](std::string_view) {
      ++calls;
      throw Full{};
    });
    doc.begin_report("Report", 62);
    try {
      for (int i = 0; i < pages; ++i) doc.write(page);
      doc.finish("t");
      ADD_FAILURE() << "no failure";
    } catch (const Full&) {
    }
    EXPECT_EQ(calls, 1);
    EXPECT_THROW(doc.write(page), Full) << "no more is taken";
  }
}

TEST(PdfFont, MissingFontNamesItsPackage) {
  test::TempDir d;
  try {
    find_font({.fontconfig = false, .paths = {d.path() / "DejaVuSansMono.ttf"}});
    ADD_FAILURE() << "found";
  } catch (const PdfError& e) {
    EXPECT_NE(std::string(e.what()).find("DejaVu Sans Mono"), std::string::npos) << e.what();
    EXPECT_NE(e.detail().find("fonts-dejavu-core"), std::string::npos) << e.detail();
  }
  std::ofstream(d.path() / "not-a-font.ttf") << "no font here";
  EXPECT_THROW(Font(d.path() / "not-a-font.ttf"), PdfError);
  EXPECT_EQ(find_font({.fontconfig = false}), kFontPath);
  EXPECT_EQ(find_font().filename(), "DejaVuSansMono.ttf") << "through fontconfig";
}

}  // namespace
}  // namespace lr::pdf
