/*
 * Checks the strings that index and report keys are made of: their exact bytes, and that sorting
 * them puts records in the wanted order. A record is given as a Fields object, which KeyDef::build
 * reads by field name. The tests cover the parts (numbers, dates, reversed values and names) and
 * the whole keys put together from them. Strings are compared from the left, so a part that
 * changed its width would shift the parts after it; that is why sizes are checked as well as text.
 */
#include "db/keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

namespace lr {
namespace {

// Dereferences the result of from_ymd unchecked, so pass only dates that exist.
Date d(int y, int m, int dd) { return *Date::from_ymd(y, m, dd); }

// A record as plain values.
struct Fields : KeyFields {
  // std::less<> lets find() take the string_view as it is. A field that was not set reads as 0, an
  // empty text or a blank date, so even an empty Fields can build a key.
  std::map<std::string, double, std::less<>> numbers;
  std::map<std::string, std::string, std::less<>> texts;
  std::map<std::string, Date, std::less<>> dates;
  double number(std::string_view f) const override {
    auto it = numbers.find(f);
    return it == numbers.end() ? 0 : it->second;
  }
  std::string text(std::string_view f) const override {
    auto it = texts.find(f);
    return it == texts.end() ? "" : it->second;
  }
  Date date(std::string_view f) const override {
    auto it = dates.find(f);
    return it == dates.end() ? Date() : it->second;
  }
};

TEST(Keys, ScoresKeyOfOneNight) {
  Fields f;
  f.dates["SDATE"] = d(1993, 11, 2);
  f.numbers = {{"STNO", 3}, {"SPOSITION", 1}, {"SBNO", 12}};
  // Eight characters of date, then "   3", "1" and "  12" with nothing between them: 17 bytes.
  EXPECT_EQ(SCORESD_KEY.build(f), "93.11.02   31  12");
  EXPECT_EQ(SCORESD_KEY.build(f).size(), SCORESD_KEY.size);
  EXPECT_EQ(SCORESD_KEY.expression, "DTOC(SDATE)+ STR(STNO,4,0)+ STR(SPOSITION,1,0)+ STR(SBNO,4,0)");

  // The vacancy position sorts after the team's members of that night, and
  // the team after a team with a lower number.
  const std::string member = scoresd_key(d(1993, 11, 2), 3, 5, 1200);
  // Both keys agree up to the position, where 5 against 9 decides before the member numbers 1200
  // and 0 are reached.
  const std::string vacancy = scoresd_key(d(1993, 11, 2), 3, 9, 0);
  // Right alignment makes text order follow number order: "   3" sorts before "  10" because a
  // blank is less than '1'.
  const std::string team10 = scoresd_key(d(1993, 11, 2), 10, 1, 1);
  const std::string next_week = scoresd_key(d(1993, 11, 9), 1, 1, 1);
  EXPECT_LT(member, vacancy);
  EXPECT_LT(vacancy, team10);
  EXPECT_LT(team10, next_week);

  Fields t;
  t.dates["TSDATE"] = d(2026, 1, 6);
  t.numbers["TSTNO"] = 12;
  EXPECT_EQ(TSCORESD_KEY.build(t), "26.01.06  12");
  EXPECT_EQ(TSCORESD_KEY.expression, "DTOC(TSDATE)+ STR(TSTNO,4,0)");
  // A blank date keeps its two points and its eight characters, so the team number stays in the
  // same columns.
  EXPECT_EQ(tscoresd_key(Date(), 0), "  .  .     0");
}

TEST(Keys, StrRoundsHalfAwayAndRightAligns) {
  struct Case {
    double x;
    int width, decimals;
    const char* text;
  };
  // 2.675 is stored slightly below its decimal value and must still give 2.68. -0.04 rounds to
  // zero and loses its sign. A number too wide for its field becomes stars: -999 fills four
  // characters, -1000 would need five.
  const Case cases[] = {
      {3, 4, 0, "   3"},       {12, 4, 0, "  12"},      {0, 1, 0, "0"},
      {2.5, 4, 0, "   3"},     {-2.5, 4, 0, "  -3"},    {2.25, 4, 1, " 2.3"},
      {2.675, 6, 2, "  2.68"}, {-0.04, 5, 1, "  0.0"},  {153.33333, 8, 4, "153.3333"},
      {12345, 4, 0, "****"},   {-999, 4, 0, "-999"},    {-1000, 4, 0, "****"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(key_str(c.x, c.width, c.decimals), c.text);
  }
}

// STR() as the C library prints it: the rounded value in "%*.*f".
std::string str_by_printf(double x, int width, int decimals) {
  // Rounded beforehand because printf alone would round the stored binary value, giving 2.67 for
  // 2.675.
  double r = round_half_away(x, decimals);
  // Negative zero compares equal to 0, so this drops its sign; printf would otherwise write "-0".
  if (r == 0) r = 0;
  char buf[512];
  const int n = std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, r);
  // snprintf returns the length the text needs, which exceeds the width when the value does not
  // fit.
  if (n < 0 || n > width) return std::string(static_cast<size_t>(width), '*');
  return buf;
}

TEST(Keys, StrWritesWhatPrintfWrites) {
  std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1, -1, 9999, 10000, -999, -1000, 2.675, 1.005,
                                0.05, -0.05, 1e14, 4.4e15, 4.6e15, 1e19, -1e19, 1e300, 123456789.5,
                                std::nan(""), INFINITY, -INFINITY, 5e-324};
  // The fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 rng(5);
  for (int i = 0; i < 5000; ++i) {
    // Magnitudes run from 0.001 to 100000000, and the next line scales them by a factor from -1 to
    // 1.
    const double mag = std::pow(10.0, static_cast<double>(rng() % 12) - 3);
    values.push_back((static_cast<double>(rng() % 2000001) / 1000000.0 - 1.0) * mag);
    // Hundredths from -10000.00 to 9999.99, many of which are exact decimal halves when rounded to
    // one place.
    values.push_back(static_cast<double>(static_cast<int64_t>(rng() % 2000000) - 1000000) / 100.0);
    values.push_back(static_cast<double>(rng() % 100000));
  }
  for (double x : values)
    for (int width : {1, 4, 8, 12, 20})
      for (int d = 0; d <= 4 && d < width - 1; ++d) {
        SCOPED_TRACE(std::to_string(x) + " in " + std::to_string(width) + "," + std::to_string(d));
        EXPECT_EQ(key_str(x, width, d), str_by_printf(x, width, d));
      }
  // The date part, against its display text.
  for (const Date day : {Date(), d(1, 1, 1), d(1999, 12, 31), d(2000, 2, 29), d(2026, 9, 8), d(9999, 12, 31)})
    EXPECT_EQ(key_dtoc(day), day.dtoc());
}

TEST(Keys, DescendOfNumbersAndTexts) {
  // Zero and negative values come out as plain digits with '0' for the blanks. The bytes for a
  // positive value's digits are below '0', so larger values sort first.
  EXPECT_EQ(descend_number(0, 4, 0), "0000");
  EXPECT_EQ(descend_number(-5, 4, 0), "0005");
  // A positive value is negated: the leading blanks and the sign are '0',
  // each digit d the byte 0x2C - d, the point stays.
  EXPECT_EQ(descend_number(5, 4, 0), "000'");
  EXPECT_EQ(descend_number(12.5, 6, 1), "00+*.'");
  // "-1000" would need five characters; the key holds just the four digits, 1 as '+' and 0 as ','.
  EXPECT_EQ(descend_number(1000, 4, 0), "+,,,");
  EXPECT_EQ(descend_number(0.5, 6, 2), "00,.',");
  // Each byte b becomes 256 - b, so 'A' (0x41) gives 0xBF, and a zero byte stays zero.
  EXPECT_EQ(descend_text("AZ "), "\xBF\xA6\xE0");
  EXPECT_EQ(descend_text(std::string(1, '\0')), std::string(1, '\0'));

  // Ascending keys give descending values, negatives and extremes included.
  struct Width {
    int width, decimals;
    std::vector<double> values;
  };
  const Width widths[] = {
      {3, 0, {0, 1, 9, 10, 99, 100, 300, 999, -1, -99}},
      {8, 4, {0, 0.0001, 99.9999, 100, 153.3333, 153.3334, 300, 999.9999, -0.0001, -99.9999}},
      {8, 1, {0, 0.1, -0.1, 1000, -1099.8, 1099.9, 20.5, -20.5, -20.4, 3.2}},
      {6, 2, {0, 0.5, 1, 12.25, 999.99, -12.25, -99.99}},
  };
  for (const auto& w : widths) {
    std::vector<std::pair<std::string, double>> keyed;
    for (double v : w.values) keyed.emplace_back(descend_number(v, w.width, w.decimals), v);
    // Pairs with equal keys are ordered by rising value, so two values sharing a key would fail
    // the comparison below.
    std::sort(keyed.begin(), keyed.end());
    for (size_t i = 1; i < keyed.size(); ++i) {
      SCOPED_TRACE(std::to_string(keyed[i - 1].second) + " before " + std::to_string(keyed[i].second));
      EXPECT_GT(keyed[i - 1].second, keyed[i].second);
      EXPECT_EQ(keyed[i].first.size(), static_cast<size_t>(w.width));
    }
  }

  std::vector<std::string> texts = {"ADAMS", "ZED", "ADAM", "", "MOORE"};
  std::vector<std::string> keys;
  for (auto& t : texts) {
    // Padding to one length is needed for the reversal: unpadded, "ADAM" would sort before "ADAMS"
    // in both directions, being its prefix.
    t.resize(6, ' ');
    keys.push_back(descend_text(t));
  }
  std::sort(keys.begin(), keys.end());
  std::vector<std::string> back;
  // Reversing a text twice gives it back, so the sorted keys can be compared as names.
  for (const auto& k : keys) back.push_back(descend_text(k));
  std::sort(texts.rbegin(), texts.rend());
  EXPECT_EQ(back, texts);
}

// The first blank or comma decides: after a blank the rest of the name moves to the front, after a
// comma the order stays. A leading blank or a closing comma does not split the name.
TEST(Keys, SortNameRearrangesToSurnameFirst) {
  const std::string gap(10, ' ');
  struct Case {
    const char* name;
    std::string sort;
  };
  const Case cases[] = {
      {"John Smith", "SMITH" + gap + "JOHN"},
      {"SMITH, JOHN", "SMITH" + gap + " JOHN"},
      {"Mary Ann Jones", "ANN JONES" + gap + "MARY"},
      {"Cher", "CHER" + gap},
      {"Cher                          ", "CHER" + gap},
      {"Smith,", "SMITH," + gap},
      {" Bob", " BOB" + gap},
      {"Smith ,Anne", ",ANNE" + gap + "SMITH"},  // the blank comes first
      {"", gap},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AS_ORDNAME(c.name), c.sort);
  }
  // Both keys begin with SMITH and the gap; the blank kept before ANNE then sorts ahead of BOB.
  EXPECT_LT(AS_ORDNAME("Smith, Anne"), AS_ORDNAME("Bob Smith"));
}

// Takes rows of average and starting average, and returns average minus start, unrounded, in the
// order of their keys.
std::vector<double> bowler_order(const KeyDef& key, const std::vector<std::pair<double, double>>& rows) {
  std::vector<std::pair<std::string, double>> keyed;
  for (auto [avg, start] : rows) {
    Fields f;
    f.numbers = {{"BAVG", avg}, {"BSTARTAVG", start}};
    keyed.emplace_back(key.build(f), avg - start);
    EXPECT_EQ(keyed.back().first.size(), key.size);
  }
  // Stable, so rows with equal keys stay in the order they were given.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<double> out;
  for (const auto& k : keyed) out.push_back(k.second);
  return out;
}

TEST(Keys, ReportKeysOrderTheirLists) {
  const KeyDef* avg = report_key("Descend(Round(BAVG,1))");
  ASSERT_TRUE(avg);
  // 180.04 and 179.96 both show as 180.0 and tie; the tie keeps record order.
  EXPECT_EQ(bowler_order(*avg, {{150.25, 0}, {180.04, 0}, {0, 0}, {179.96, 0}, {212.3333, 0}}),
            (std::vector<double>{212.3333, 180.04, 179.96, 150.25, 0}));

  // By the expression, 171.25 against 160 is keyed as 171.3 - 160 = 11.3, while the expected list
  // holds the unrounded 11.25.
  const KeyDef* gain = report_key("Descend(Round(BAVG,1)-BSTARTAVG)");
  ASSERT_TRUE(gain);
  // Most improved first; a member who has not bowled yet (average 0) falls
  // to the bottom by the whole of last year's average.
  EXPECT_EQ(bowler_order(*gain, {{150, 160}, {0, 180.5}, {171.25, 160}, {160, 160}, {140.5, 160}}),
            (std::vector<double>{171.25 - 160, 0, 150 - 160.0, 140.5 - 160, -180.5}));

  const KeyDef* ytd = report_key("Descend(TPTSYTD)");
  ASSERT_TRUE(ytd);
  EXPECT_EQ(ytd->table, "TEAM");
  Fields a, b;
  a.numbers["TPTSYTD"] = 1234.5;
  b.numbers["TPTSYTD"] = 98.75;
  // The larger total must have the smaller key, since the list is read in ascending key order.
  EXPECT_LT(ytd->build(a), ytd->build(b));

  const KeyDef* lineup = report_key("Str(BTEAMNO,4,0)+Str(BPOSITION,1,0)+Str(BNO,4,0)");
  ASSERT_TRUE(lineup);
  Fields m;
  m.numbers = {{"BTEAMNO", 7}, {"BPOSITION", 2}, {"BNO", 31}};
  EXPECT_EQ(lineup->build(m), "   72  31");

  const KeyDef* names = report_key("AS_OrdName(BNAME)");
  ASSERT_TRUE(names);
  Fields longest;
  longest.texts["BNAME"] = std::string(30, 'X');
  // 30 characters of name and the gap of 10, with no blank to split at.
  EXPECT_EQ(names->build(longest).size(), 40u);

  // An expression that is not among the report keys gives null, hence the assertions before the
  // pointers above are used.
  EXPECT_EQ(report_key("Descend(BNAME)"), nullptr);
  for (const KeyDef& k : report_keys()) {
    SCOPED_TRACE(std::string(k.expression));
    EXPECT_EQ(k.build(Fields{}).size(), k.size);
  }
}

}  // namespace
}  // namespace lr
