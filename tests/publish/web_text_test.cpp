/*
 * Checks the text helpers of the site: figures against number_text, which serves as the reference,
 * and escaping and dates against literal results.
 */
#include "publish/web_text.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/core/number_text.h"

namespace lr {
namespace {

// Formats in a field of 30, wide enough for the values used here, then drops the leading blanks
// that pad it.
std::string report_text(double v, int decimals) {
  const std::string s = number_text(v, 30, decimals);
  return s.substr(s.find_first_not_of(' '));
}

TEST(WebText, FiguresAreWrittenAsTheReportsWriteThem) {
  // Mostly halves and near halves, negative zero and small negatives, where two ways of rounding
  // would part first.
  const std::pair<double, int> cases[] = {
      {0, 0},      {0, 2},         {-0.0, 1},      {14.5, 2},   {183.3333, 1}, {179.95, 1}, {179.94999, 1},
      {2.675, 2},  {1.005, 2},     {-4.7, 1},      {-0.04, 1},  {-0.05, 1},    {9999.99, 2}, {1650, 0},
      {0.5, 0},    {1.5, 0},       {2.5, 0},       {-2.5, 0},   {6049.5, 0},   {99999999, 0}, {123456.125, 2},
  };
  for (auto [v, d] : cases) EXPECT_EQ(figure(v, d), report_text(v, d)) << v << " to " << d;
  // And a spread of the values the tables hold: N fields of up to 4 decimals.
  std::mt19937 random(7);
  // Dividing by 10 to the power 0 to 4 gives values from ten million down to steps of 0.0001.
  std::uniform_int_distribution<long> units(-10000000, 10000000);
  for (int i = 0; i < 20000; ++i) {
    const int stored = i % 5;
    const double v = static_cast<double>(units(random)) / std::pow(10.0, stored);
    for (int d = 0; d <= 2; ++d) ASSERT_EQ(figure(v, d), report_text(v, d)) << v << " to " << d;
  }
  EXPECT_EQ(figure_or_blank(0, 2), "");
  EXPECT_EQ(figure_or_blank(1.5, 2), "1.50");
}

TEST(WebText, TextIsEscapedForHtmlAndJson) {
  EXPECT_EQ(html("<b>Bob</b> & \"Co\" 'n' Zo\xC3\xAB"), "&lt;b&gt;Bob&lt;/b&gt; &amp; &quot;Co&quot; &#39;n&#39; Zo\xC3\xAB");
  std::string j;
  append_json_string(j, "a\"b\\c\x01\n\xE2\x86\x92");
  EXPECT_EQ(j, "\"a\\\"b\\\\c\\u0001\\u000a\xE2\x86\x92\"");
  EXPECT_EQ(iso_date(*Date::from_ymd(2026, 9, 1)), "2026-09-01");
  EXPECT_EQ(iso_date(Date{}), "");
}

}  // namespace
}  // namespace lr
