#pragma once
// CSV as RFC 4180 has it and as spreadsheets open it right: UTF-8 with a
// byte-order mark first (without it a spreadsheet takes the bytes for the
// system's code page and garbles every accent), CR LF after every record,
// and a field in double quotes, its quotes doubled, when it holds a comma,
// a double quote, a CR or an LF.
//
//   std::string out;
//   CsvWriter csv(out);                 // the byte-order mark
//   csv.field("Member").field("Average").end_row();
//   csv.text(name).field("181.4").end_row();
//
// The writer only appends to `out`; the caller writes it away (and may
// empty it between records to stream a large file).

#include <string>
#include <string_view>

namespace lr {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The text a field written by CsvWriter::text() stands for: the apostrophe
// put in front of a formula's first character taken off ("'=1+1" is
// "=1+1"); a field saved back without it is the text already.
std::string_view typed_text(std::string_view field);

class CsvWriter {
 public:
  // Appends the byte-order mark: the start of a file.
  explicit CsvWriter(std::string& out);

  // A field as it is (numbers, dates, codes: values that are data, not
  // words someone typed).
  CsvWriter& field(std::string_view utf8);
  // Text someone typed (a name): as field(), except that a text beginning
  // with = + - @, a tab or a CR gets an apostrophe in front, so that a
  // spreadsheet shows it as text instead of running it as a formula; so
  // does one whose own apostrophes stand before such a character ("'-x"),
  // so that typed_text() gives every text back as it was.
  CsvWriter& text(std::string_view utf8);
  // Ends the record (CR LF).
  void end_row();

  // Whether a field must be quoted.
  static bool needs_quotes(std::string_view field);

 private:
  void put(std::string_view prefix, std::string_view utf8);

  std::string& out_;
  bool row_started_ = false;
};

}  // namespace lr
