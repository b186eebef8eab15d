#pragma once
// A PDF document made from the bytes of printed reports, page for page as a
// printer prints them: CP437 text, a carriage return back to the first
// column, a line feed down a row, a form feed at the end of each page. Each
// form feed ends a page; bytes after the last one make a page only when they
// show something. Every other byte is a glyph in its column (a blank, 0x00
// and 0xFF show nothing). The text is real text, each glyph knowing its
// character, in the font embedded as a subset; each report gets a bookmark
// at its first page.

#include <functional>
#include <memory>
#include <string_view>

#include "platform/pdf/error.h"
#include "platform/pdf/font.h"
#include "platform/pdf/paper.h"

namespace lr::pdf {

class Document {
 public:
  // Takes the PDF's bytes as they are made, in pieces; what it throws comes
  // out of the call that made them (write, end_report or finish), after
  // which the document takes no more.
  using Output = std::function<void(std::string_view bytes)>;

  Document(const Font& font, const Paper& paper, Output out);
  // Without finish() the document is dropped: nothing more goes out.
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // A report begins: its bookmark (UTF-8) goes to the first page it prints,
  // and its page length sizes its pages (a page holding more rows than that
  // allows is made smaller to fit).
  void begin_report(std::string_view bookmark, int page_length);
  void write(std::string_view bytes);
  // The end of the report: a page it left unfinished that shows something
  // is ended.
  void end_report();
  int pages() const;

  // Ends the document, its title (UTF-8) among its properties, and hands
  // over the rest of the file. Throws PdfError (or what the output threw).
  void finish(std::string_view title);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lr::pdf
