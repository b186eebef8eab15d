/*
 * Checks the CSV reader from raw bytes to records: how fields and quotes are split, which
 * separator and encoding it settles on, and which line a record or an error belongs to. A read
 * gives either a Document or a Fault. Tests of good input go through must_read, which turns a
 * Fault into a test failure, while the broken-quote test calls read itself because there the Fault
 * is the expected result.
 */
#include "platform/core/csv_reader.h"

#include <gtest/gtest.h>

namespace lr::csv {
namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows rows_of(const Document& d) {
  Rows r;
  for (const Record& rec : d.records) r.push_back(rec.fields);
  return r;
}

// A Fault is recorded without stopping the test and an empty Document comes back, so a table of
// cases still runs to its end.
Document must_read(std::string_view bytes) {
  auto r = read(bytes);
  if (const auto* f = std::get_if<Fault>(&r)) ADD_FAILURE() << "line " << f->line << ": " << f->message;
  return std::get_if<Document>(&r) ? std::get<Document>(r) : Document{};
}

TEST(CsvReader, FieldsAsASpreadsheetWritesThem) {
  const struct {
    const char* bytes;
    Rows rows;
  } cases[] = {
      {"a,b,c\r\n1,2,3\r\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
      {"a,b\n1,2", {{"a", "b"}, {"1", "2"}}},                      // LF, no last line break
      {"a,b\r1,2\r", {{"a", "b"}, {"1", "2"}}},                     // a lone CR
      {"a,b\n,\n", {{"a", "b"}, {"", ""}}},                         // empty fields
      {"a\n\n\nb\n", {{"a"}, {"b"}}},                               // blank lines left out
      {"a,b\n\"x, y\",\"say \"\"hi\"\"\"\n", {{"a", "b"}, {"x, y", "say \"hi\""}}},
      {"a,b\n\"two\r\nlines\",z\n", {{"a", "b"}, {"two\r\nlines", "z"}}},
      {"a\n\"\"\n", {{"a"}, {""}}},                                 // a quoted empty field is a record
      {"a;b;c\n1,5;2;3\n", {{"a", "b", "c"}, {"1,5", "2", "3"}}},   // ';' as the header shows
      {"\"City, Prov\";Name\nx;y\n", {{"City, Prov", "Name"}, {"x", "y"}}},
  };
  // In the "City, Prov" case the header's only comma is inside quotes, so it does not count and
  // ';' separates.
  for (const auto& c : cases) EXPECT_EQ(rows_of(must_read(c.bytes)), c.rows) << testing::PrintToString(c.bytes);
}

TEST(CsvReader, EachRecordKnowsTheLineItStartsOn) {
  const Document d = must_read("h1,h2\r\n\"a\nb\nc\",1\r\n\r\nx,2\r\n\"q\r\n\",3");
  ASSERT_EQ(d.records.size(), 4u);
  EXPECT_EQ(d.records[0].line, 1);
  EXPECT_EQ(d.records[1].line, 2);
  EXPECT_EQ(d.records[2].line, 6);
  EXPECT_EQ(d.records[3].line, 7);
}

TEST(CsvReader, TextIsUtf8WithOrWithoutAMarkElseWindows1252) {
  Document d = must_read("\xEF\xBB\xBFName\nJos\xC3\xA9\n");
  EXPECT_EQ(d.encoding, Encoding::Utf8WithBom);
  EXPECT_EQ(d.records[0].fields[0], "Name");
  EXPECT_EQ(d.records[1].fields[0], "Jos\xC3\xA9");
  d = must_read("Name\n\xC5\x81ukasz\n");
  EXPECT_EQ(d.encoding, Encoding::Utf8);
  EXPECT_EQ(d.records[1].fields[0], "\xC5\x81ukasz");
  // José, Núñez and the euro sign as Windows-1252 bytes.
  d = must_read("Name;Fee\nJos\xE9 N\xFA\xF1" "ez;\x80" "5\n");
  EXPECT_EQ(d.encoding, Encoding::Windows1252);
  EXPECT_EQ(d.separator, ';');
  // The literals are split before "ez" and "5" because a hex escape takes in every hex digit that
  // follows it.
  EXPECT_EQ(rows_of(d), (Rows{{"Name", "Fee"}, {"Jos\xC3\xA9 N\xC3\xBA\xC3\xB1" "ez", "\xE2\x82\xAC" "5"}}));
}

TEST(CsvReader, ABrokenQuoteGivesItsLine) {
  const struct {
    const char* bytes;
    int line;
    const char* says;
  } cases[] = {
      {"a,b\n1,2\n\"open,3\n4,5\n", 3, "never closed"},
      {"a,b\n1,\"x\"y\n", 2, "after the closing quote"},
      {"a,b\n1,2\n3,4 \"inch\"\n", 3, "does not begin with one"},
  };
  for (const auto& c : cases) {
    auto r = read(c.bytes);
    const auto* f = std::get_if<Fault>(&r);
    ASSERT_NE(f, nullptr) << c.bytes;
    EXPECT_EQ(f->line, c.line) << c.bytes;
    EXPECT_NE(f->message.find(c.says), std::string::npos) << f->message;
  }
}

}  // namespace
}  // namespace lr::csv
