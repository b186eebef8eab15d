#include "platform/core/csv_writer.h"

namespace lr {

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
  const bool formula = !utf8.empty() && std::string_view("=+-@\t\r").find(utf8.front()) != std::string_view::npos;
  put(formula ? "'" : "", utf8);
  return *this;
}

void CsvWriter::end_row() {
  out_ += "\r\n";
  row_started_ = false;
}

}  // namespace lr
