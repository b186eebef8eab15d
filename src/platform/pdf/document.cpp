/*
 * Turns the bytes of printed reports into PDF pages with cairo. write places bytes in rows of
 * cells; a form feed, or end_report for an unfinished page, makes end_page draw those cells as
 * glyphs on a grid and start afresh. Cairo sends the file's bytes back through Impl::take, which
 * gathers them and passes them to the output in larger pieces. An exception from the output is
 * kept in failure until check can throw it outside cairo's C code. Each report goes through
 * begin_report, write and end_report, and finish comes once at the end.
 */
#include "platform/pdf/document.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/pdf/font_face.h"
#include "platform/pdf/grid.h"

namespace lr::pdf {

namespace {

// PDF bytes kept before they are handed to the output: cairo writes in
// many small pieces.
constexpr std::size_t kChunk = 64 * 1024;

constexpr bool shows_nothing(unsigned char b) { return b == ' ' || b == 0x00 || b == 0xFF; }

}  // namespace

// Cairo holds this object's address as the closure for take, so it must not move while the surface
// lives.
struct Document::Impl {
  Impl(const Font& f, const Paper& p, Output o) : font(f), paper(p), out(std::move(o)) {}

  // A reference, so the Font must outlive the document: end_page reads its glyph table and
  // measures.
  const Font& font;
  Paper paper;
  Output out;
  std::string buffer;
  std::exception_ptr failure;
  bool dropping = false;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;

  // The page being filled: its rows of cells, and where the next byte goes.
  std::vector<std::string> cells;
  std::size_t row = 0, col = 0;
  int page_length = 62;
  std::optional<std::string> bookmark;
  int pages = 0;
  std::vector<cairo_glyph_t> glyphs;

  // Cairo's write callback. An error status makes cairo stop and stay in error, while dropping
  // reports success and discards the bytes.
  static cairo_status_t take(void* closure, const unsigned char* data, unsigned int length) {
    Impl& d = *static_cast<Impl*>(closure);
    if (d.dropping) return CAIRO_STATUS_SUCCESS;
    if (d.failure) return CAIRO_STATUS_WRITE_ERROR;
    d.buffer.append(reinterpret_cast<const char*>(data), length);
    if (d.buffer.size() >= kChunk) d.hand_over();
    return d.failure ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
  }

  void hand_over() {
    if (buffer.empty() || failure) return;
    try {
      out(buffer);
    } catch (...) {
      // The exception must not unwind through cairo's C frames, so it is stored here and thrown
      // again by check.
      failure = std::current_exception();
    }
    buffer.clear();
  }

  // Throws what went wrong in the last cairo call or the output.
  void check() {
    // The output's own exception goes first, because cairo would describe the same failure just as
    // a write error.
    if (failure) std::rethrow_exception(failure);
    if (const cairo_status_t s = cairo_status(cr); s != CAIRO_STATUS_SUCCESS)
      throw PdfError("The PDF could not be made.", cairo_status_to_string(s));
  }

  bool page_shows_something() const {
    return std::any_of(cells.begin(), cells.end(), [](const std::string& r) {
      return std::any_of(r.begin(), r.end(), [](char c) { return !shows_nothing(static_cast<unsigned char>(c)); });
    });
  }

  void put(unsigned char b) {
    // The page grows as needed and gaps become blanks: a byte at column 5 of an empty row makes
    // the row six cells long. After a carriage return, a new byte replaces the one already in its
    // cell.
    if (row >= cells.size()) cells.resize(row + 1);
    std::string& r = cells[row];
    if (col >= r.size()) r.resize(col + 1, ' ');
    r[col++] = static_cast<char>(b);
  }

  void end_page() {
    if (bookmark) {
      // Cairo counts destination pages from 1 and pages holds those already ended, so the first
      // page of the document is page=1.
      const std::string dest = "page=" + std::to_string(pages + 1);
      cairo_pdf_surface_add_outline(surface, CAIRO_PDF_OUTLINE_ROOT, bookmark->c_str(), dest.c_str(),
                                    static_cast<cairo_pdf_outline_flags_t>(0));
      bookmark.reset();
    }
    // A page length of 62 gives 66 rows; a page that filled 70 is laid out for 70, which makes its
    // font smaller.
    const int rows = std::max(page_rows(page_length), static_cast<int>(cells.size()));
    const Grid g = grid_for(paper, rows, font);
    const Font::Face& face = font.face();
    glyphs.clear();
    for (std::size_t r = 0; r < cells.size(); ++r)
      for (std::size_t c = 0; c < cells[r].size(); ++c) {
        const auto b = static_cast<unsigned char>(cells[r][c]);
        if (!shows_nothing(b))
          glyphs.push_back({face.glyph[b], g.x(static_cast<int>(c)), g.y(static_cast<int>(r))});
      }
    cairo_set_font_size(cr, g.font_size);
    if (!glyphs.empty()) cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    cairo_show_page(cr);
    ++pages;
    cells.clear();
    row = col = 0;
    check();
  }
};

Document::Document(const Font& font, const Paper& paper, Output out)
    : impl_(std::make_unique<Impl>(font, paper, std::move(out))) {
  Impl& d = *impl_;
  d.surface = cairo_pdf_surface_create_for_stream(Impl::take, &d, paper.width, paper.height);
  d.cr = cairo_create(d.surface);
  cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_CREATOR, "Laneroll");
  cairo_set_font_face(d.cr, font.face().cairo);
  cairo_font_options_t* options = cairo_font_options_create();
  // Hinting would fit outlines and advances to a pixel grid, while the columns here stand at exact
  // fractions of a point.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(d.cr, options);
  cairo_font_options_destroy(options);
  cairo_set_source_rgb(d.cr, 0, 0, 0);
  d.check();
}

Document::~Document() {
  // Must be set before the surface is destroyed, since that is when cairo calls take again.
  impl_->dropping = true;  // cairo writes out the rest of an unfinished file as it goes
  cairo_destroy(impl_->cr);
  cairo_surface_destroy(impl_->surface);
}

void Document::begin_report(std::string_view bookmark, int page_length) {
  // The bookmark waits for end_page, so a report that prints no page leaves none behind.
  impl_->bookmark = std::string(bookmark);
  impl_->page_length = page_length;
}

void Document::write(std::string_view bytes) {
  Impl& d = *impl_;
  for (const char ch : bytes) {
    switch (ch) {
      case '\r': d.col = 0; break;
      // A line feed keeps the column: "AB\nC" puts C in column 2 of the next row.
      case '\n': ++d.row; break;
      case '\f': d.end_page(); break;
      default: d.put(static_cast<unsigned char>(ch)); break;
    }
  }
  d.check();
}

void Document::end_report() {
  Impl& d = *impl_;
  if (d.page_shows_something()) d.end_page();
  // Cells holding nothing but blanks may remain here; clearing them and the position lets the next
  // report start at the top left.
  d.cells.clear();
  d.row = d.col = 0;
  d.bookmark.reset();
}

int Document::pages() const { return impl_->pages; }

void Document::finish(std::string_view title) {
  end_report();
  Impl& d = *impl_;
  cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_TITLE, std::string(title).c_str());
  cairo_surface_finish(d.surface);
  // After a failed output the surface is in error as well; that case is left to check below, which
  // throws the original exception.
  if (const cairo_status_t s = cairo_surface_status(d.surface); s != CAIRO_STATUS_SUCCESS && !d.failure)
    throw PdfError("The PDF could not be made.", cairo_status_to_string(s));
  // Finishing the surface has just produced the end of the file, and what is left in the buffer
  // may be smaller than a chunk, so it is handed over explicitly.
  d.hand_over();
  d.check();
}

}  // namespace lr::pdf
