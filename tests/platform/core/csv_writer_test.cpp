#include "platform/core/csv_writer.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

std::string one_field(std::string_view f, bool typed) {
  std::string out;
  CsvWriter csv(out);
  if (typed)
    csv.text(f);
  else
    csv.field(f);
  return out.substr(kUtf8ByteOrderMark.size());
}

TEST(CsvWriter, QuotesOnlyWhatMustBeQuoted) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"Ann Smith", "Ann Smith"},
      {" leading and trailing ", " leading and trailing "},
      {"Smith, Ann", "\"Smith, Ann\""},
      {"the \"Pins\"", "\"the \"\"Pins\"\"\""},
      {"\"", "\"\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\rhere", "\"cr\rhere\""},
      {"Zo\xC3\xAB", "Zo\xC3\xAB"},
      {"-4.7", "-4.7"},  // a field as it is: numbers keep their sign
  };
  for (auto [in, want] : cases) EXPECT_EQ(one_field(in, false), want) << in;
}

TEST(CsvWriter, TypedTextCannotStartAFormula) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"+1", "'+1"},
      {"-=Pins=-", "'-=Pins=-"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tTab", "'\tTab"},
      {"\rCR", "\"'\rCR\""},
      {"Ann = Bob", "Ann = Bob"},
      {"", ""},
      {"'Til Dawn", "'Til Dawn"},
      {"'-Dash", "''-Dash"},  // its own apostrophe kept: the one in front is taken off
  };
  for (auto [in, want] : cases) EXPECT_EQ(one_field(in, true), want) << in;
}

// What a reader takes a typed text's field for: the text as it was typed,
// whether the field went through a spreadsheet with its apostrophe or
// without it.
TEST(CsvWriter, TypedTextComesBackAsTyped) {
  for (const std::string_view typed : {"=1+1", "-Smith", "'Til Dawn", "'-Dash", "''=x", "'", "Ann", ""}) {
    std::string out;
    CsvWriter(out).text(typed);
    const std::string field = out.substr(kUtf8ByteOrderMark.size());
    EXPECT_EQ(typed_text(field), typed) << field;
  }
  EXPECT_EQ(typed_text("=1+1"), "=1+1");    // saved back by a spreadsheet without it
  EXPECT_EQ(typed_text("'=1+1"), "=1+1");
  EXPECT_EQ(typed_text("'Til Dawn"), "'Til Dawn");
}

TEST(CsvWriter, AFileIsTheMarkThenRecordsEndingInCrLf) {
  std::string out;
  CsvWriter csv(out);
  csv.field("a").field("b,c").end_row();
  csv.end_row();  // a record of one empty field
  csv.field("").field("").end_row();
  EXPECT_EQ(out, "\xEF\xBB\xBF" "a,\"b,c\"\r\n\r\n,\r\n");
}

}  // namespace
}  // namespace lr
