#pragma once
// Reading a CSV file (RFC 4180) as a spreadsheet saves it: UTF-8 with or
// without a byte-order mark, or Windows-1252 when the bytes are not UTF-8;
// fields separated by ',' or ';' (whichever the header row uses outside
// quotes); records ended by CR LF, LF or a lone CR; quoted fields holding
// separators, doubled quotes and line breaks. Pure: bytes in, UTF-8 records
// out, each with the line it starts on, for messages.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lr::csv {

enum class Encoding { Utf8, Utf8WithBom, Windows1252 };

struct Record {
  int line = 0;                     // the file's line the record starts on (1-based)
  std::vector<std::string> fields;  // UTF-8
};

struct Document {
  Encoding encoding = Encoding::Utf8;
  char separator = ',';
  std::vector<Record> records;  // the header row first; blank lines left out
};

// What makes the bytes no CSV: a quote never closed, text after a closing
// quote, a quote inside a field that does not start with one.
struct Fault {
  int line = 0;
  std::string message;
};

std::variant<Document, Fault> read(std::string_view bytes);

// The bytes as UTF-8 text: UTF-8 as it is (a byte-order mark taken off),
// anything else read as Windows-1252.
std::string text_of(std::string_view bytes, Encoding* found = nullptr);

}  // namespace lr::csv
