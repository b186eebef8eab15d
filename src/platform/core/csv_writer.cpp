#include "platform/core/csv_writer.h"

namespace lr {

namespace {

// A spreadsheet would run it as a formula once an apostrophe in front of it
// were taken off: it begins with = + - @, a tab or a CR, after any number
// of apostrophes.
bool needs_apostrophe(std::string_view text) {
  const std::size_t at = text.find_first_not_of('\'');
  return at != std::string_view::npos && std::string_view("=+-@\t\r").find(text[at]) != std::string_view::npos;
}

}  // namespace

std::string_view typed_text(std::string_view field) {
  if (!field.empty() && field.front() == '\'' && needs_apostrophe(field.substr(1))) field.remove_prefix(1);
  return field;
}

CsvWriter::CsvWriter(std::string& out) : out_(out) { out_ += kUtf8ByteOrderMark; }

bool CsvWriter::needs_quotes(std::string_view field) {
  return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

void CsvWriter::put(std::string_view prefix, std::string_view utf8) {
  if (row_started_) out_ += ',';
  row_started_ = true;
  if (!needs_quotes(utf8)) {
    (out_ += prefix) += utf8;
    return;
  }
  (out_ += '"') += prefix;
  for (const char c : utf8) {
    if (c == '"') out_ += '"';
    out_ += c;
  }
  out_ += '"';
}

CsvWriter& CsvWriter::field(std::string_view utf8) {
  put({}, utf8);
  return *this;
}

CsvWriter& CsvWriter::text(std::string_view utf8) {
  put(needs_apostrophe(utf8) ? "'" : "", utf8);
  return *this;
}

void CsvWriter::end_row() {
  out_ += "\r\n";
  row_started_ = false;
}

}  // namespace lr
