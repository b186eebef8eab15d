/*
 * Turns raw CSV bytes into UTF-8 records: read has text_of settle the encoding, separator_of
 * choose the separator from the first row, and Parser walk the decoded text once. The parser's
 * methods share a position, a line number and a quoted flag. The first fault ends the parse, and
 * no partial records are returned. Parser only views the text, so the string held by read must
 * outlive it.
 */
#include "platform/core/csv_reader.h"

#include <array>
#include <optional>

#include "platform/core/utf8.h"

namespace lr::csv {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Windows-1252's characters for 0x80-0x9F; the five bytes it leaves
// undefined keep their C1 code points (no letter, so they are refused
// wherever text is taken).
constexpr std::array<char16_t, 32> kWindows1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Empty input passes, so an empty file is reported as Utf8.
bool valid_utf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp = 0;
    const size_t len = utf8_sequence(s.substr(i), cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

// The separator of the header row: ';' when it has more of them than of
// ',' outside quotes.
char separator_of(std::string_view text) {
  int commas = 0, semicolons = 0;
  bool quoted = false;
  for (const char c : text) {
    // A doubled quote flips the flag twice and so leaves it as it was.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    // Tested after the quoted check, so a line break inside a quoted heading does not end the row.
    if (c == '\n' || c == '\r') break;
    commas += c == ',';
    semicolons += c == ';';
  }
  // A tie, including a row with neither character, gives a comma. The row a;"b,c";d counts two
  // semicolons and no commas.
  return semicolons > commas ? ';' : ',';
}

class Parser {
 public:
  Parser(std::string_view text, char sep) : text_(text), sep_(sep) {}

  std::variant<std::vector<Record>, Fault> run() {
    std::vector<Record> records;
    while (at_ < text_.size()) {
      // The line is taken before any field is read, because a quoted field may move line_ on.
      Record r{.line = line_, .fields = {}};
      for (;;) {
        std::string field;
        if (const auto fault = read_field(field)) return *fault;
        r.fields.push_back(std::move(field));
        // After a separator another field is read even at the end of the text, so "a," gives two
        // fields, the second empty.
        if (at_ < text_.size() && text_[at_] == sep_) {
          ++at_;
          continue;
        }
        end_line();
        break;
      }
      // quoted_ describes the last field read, which is the only one here. A line holding just ""
      // is therefore kept as a record with one empty field, while an empty line is dropped but
      // still counted.
      const bool blank = r.fields.size() == 1 && r.fields[0].empty() && !quoted_;
      if (!blank) records.push_back(std::move(r));
    }
    return records;
  }

 private:
  bool at_line_end() const { return at_ >= text_.size() || text_[at_] == '\n' || text_[at_] == '\r'; }

  // Past the line break that ends a record (CR LF, LF or CR).
  void end_line() {
    // CR LF is consumed as one break and raises line_ once.
    if (at_ >= text_.size()) return;
    if (text_[at_] == '\r') ++at_;
    if (at_ < text_.size() && text_[at_] == '\n') ++at_;
    ++line_;
  }

  // On success the position is left on a separator, a line break or the end of the text, which is
  // what run tests next.
  std::optional<Fault> read_field(std::string& out) {
    quoted_ = at_ < text_.size() && text_[at_] == '"';
    if (!quoted_) {
      while (!at_line_end() && text_[at_] != sep_) {
        if (text_[at_] == '"')
          return Fault{line_, "a quote inside a field that does not begin with one (a field holding a quote is "
                              "written in quotes, the quote doubled)"};
        out += text_[at_++];
      }
      return std::nullopt;
    }
    // Kept because line_ may have moved far on by the time an unclosed quote is noticed at the end
    // of the text.
    const int start = line_;
    ++at_;
    for (;;) {
      if (at_ >= text_.size())
        return Fault{start, "the quoted field that begins on this line is never closed"};
      const char c = text_[at_++];
      if (c == '"') {
        if (at_ < text_.size() && text_[at_] == '"') {
          out += '"';
          ++at_;
          continue;
        }
        if (!at_line_end() && text_[at_] != sep_)
          return Fault{line_, "text after the closing quote of a field"};
        return std::nullopt;
      }
      // A line break inside quotes is part of the field, kept as it is.
      if (c == '\n' || (c == '\r' && (at_ >= text_.size() || text_[at_] != '\n'))) ++line_;
      // In CR LF the CR is added uncounted and the LF counts the line, so the pair counts once.
      out += c;
    }
  }

  std::string_view text_;
  char sep_;
  size_t at_ = 0;
  int line_ = 1;
  bool quoted_ = false;
};

}  // namespace

std::string text_of(std::string_view bytes, Encoding* found) {
  Encoding e = Encoding::Utf8;
  std::string text;
  // A mark followed by bytes that are not UTF-8 fails both tests, and then the mark's own bytes
  // are decoded as Windows-1252 characters too.
  if (bytes.substr(0, kBom.size()) == kBom && valid_utf8(bytes.substr(kBom.size()))) {
    e = Encoding::Utf8WithBom;
    text = bytes.substr(kBom.size());
  } else if (valid_utf8(bytes)) {
    text = bytes;
  } else {
    e = Encoding::Windows1252;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (const char ch : bytes) {
      const auto b = static_cast<unsigned char>(ch);
      // Bytes from 0xA0 up equal their code points, so only 0x80-0x9F need the table: 0xE9 becomes
      // U+00E9, but 0x93 becomes U+201C.
      append_utf8(text, b >= 0x80 && b < 0xA0 ? kWindows1252[b - 0x80] : char32_t{b});
    }
  }
  if (found) *found = e;
  return text;
}

std::variant<Document, Fault> read(std::string_view bytes) {
  Document d;
  const std::string text = text_of(bytes, &d.encoding);
  d.separator = separator_of(text);
  auto parsed = Parser(text, d.separator).run();
  // A fault is returned alone, without the encoding and separator already found.
  if (auto* f = std::get_if<Fault>(&parsed)) return *f;
  d.records = std::move(std::get<std::vector<Record>>(parsed));
  return d;
}

}  // namespace lr::csv
