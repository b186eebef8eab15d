/*
 * Defines the field lists of the league's tables and the code that rests on them: creating empty
 * tables, filling a just appended record and reaching a record by its number. Each list is a
 * function-local static, built on its first call and handed out by reference. A member's or team's
 * number is its record number: fill_new_bowler and fill_new_team write it, room_for_next_number
 * tells whether the next one fits its field, and go_to_number uses it as a position.
 */
#include "db/tables.h"

#include <cmath>

#include "platform/table/field_codec.h"

namespace lr {
namespace {

constexpr FieldType C = FieldType::Character;
constexpr FieldType N = FieldType::Numeric;
constexpr FieldType D = FieldType::Date;
constexpr FieldType L = FieldType::Logical;
constexpr FieldType M = FieldType::Memo;

void create(std::string_view file, const std::vector<FieldDef>& fields) {
  work_areas().create_table(file, fields);
}

}  // namespace

// Field order matters: first_fields takes an older layout as a prefix of the current one, so a
// field inserted anywhere but at the end changes what those prefixes contain.
const std::vector<FieldDef>& bowler_fields() {
  static const std::vector<FieldDef> f = {
      {"BNO", N, 4},        {"BNAME", C, 30},      {"BSTREET", C, 30},   {"BCITYPROV", C, 30},
      {"BPOSTALCD", C, 10}, {"BHAREACD", N, 3},    {"BHPHONE", N, 7},    {"BWAREACD", N, 3},
      {"BWPHONE", N, 7},    {"BWEXT", N, 4},       {"BAVG", N, 8, 4},    {"BHCAP", N, 4},
      {"BLUDATE", D, 8},    {"BTYPE", C, 1},       {"BSEX", C, 1},       {"BTEAMNO", N, 4},
      {"BNGAMES", N, 3},    {"BHIGAME", N, 3},     {"BHISERIES", N, 4},  {"BHIGAMEH", N, 3},
      {"BHISERIESH", N, 4}, {"BSTARTAVG", N, 5, 1}, {"BLYRHCAP", N, 4},  {"BLOGAME", N, 3},
      {"BLOGAMEH", N, 3},   {"BLOSERIES", N, 4},   {"BLOSERIESH", N, 4}, {"BABCWIBCNO", C, 9},
      {"BPOSITION", N, 1},
  };
  return f;
}

// A numeric width counts the decimal point as well as the digits: N 6, 2 leaves three digits
// before the point, so TAVG reaches 999.99 and the wider TPTSYTD 9999.99.
const std::vector<FieldDef>& team_fields() {
  static const std::vector<FieldDef> f = {
      {"TNO", N, 4},        {"TNAME", C, 30},     {"TAVG", N, 6, 2},    {"THCAP", N, 6, 2},
      {"TPTSQ1", N, 6, 2},  {"TPTSQ2", N, 6, 2},  {"TPTSQ3", N, 6, 2},  {"TPTSQ4", N, 6, 2},
      {"TPTSYTD", N, 7, 2}, {"TLUDATE", D, 8},    {"THIGAME", N, 4},    {"THIGAMEH", N, 4},
      {"THISERIES", N, 4},  {"THISERIESH", N, 4}, {"TLOGAME", N, 4},    {"TLOGAMEH", N, 4},
      {"TLOSERIES", N, 4},  {"TLOSERIESH", N, 4},
  };
  return f;
}

// The widths add up to 34, so with its deletion mark a stored record takes 35 bytes.
const std::vector<FieldDef>& scores_fields() {
  static const std::vector<FieldDef> f = {
      {"SDATE", D, 8},   {"SGTYPE", C, 1},  {"SBNO", N, 4},    {"STNO", N, 4},
      {"SSCORE1", N, 3}, {"SSCORE2", N, 3}, {"SSCORE3", N, 3}, {"SHCAP", N, 4},
      {"SSTYPE1", C, 1}, {"SSTYPE2", C, 1}, {"SSTYPE3", C, 1}, {"SPOSITION", N, 1},
  };
  return f;
}

const std::vector<FieldDef>& tscores_fields() {
  static const std::vector<FieldDef> f = {
      {"TSDATE", D, 8},       {"TSGTYPE", C, 1},      {"TSTNO", N, 4},        {"TSCORE1", N, 4},
      {"TSCORE2", N, 4},      {"TSCORE3", N, 4},      {"TSHCAP", N, 4},       {"TSERIES", N, 5},
      {"TSERIESH", N, 5},     {"TSPOINTS", N, 6, 2},  {"TSPOINTS1", N, 5, 2}, {"TSPOINTS2", N, 5, 2},
      {"TSPOINTS3", N, 5, 2}, {"TSPOINTSB", N, 5, 2},
  };
  return f;
}

const std::vector<FieldDef>& awards_fields() {
  static const std::vector<FieldDef> f = {
      {"ADATE", D, 8},   {"AGTYPE", C, 1},  {"ABNO", N, 4},     {"ASCORE1", N, 4},
      {"ASCORE2", N, 4}, {"ASCORE3", N, 4}, {"AAVG", N, 8, 4},  {"AHCAP", N, 4},
      {"AGAMES", N, 3},  {"ASERIES", N, 5}, {"ASERIESH", N, 5}, {"AAWARD", C, 40},
  };
  return f;
}

const std::vector<FieldDef>& rules_fields() {
  static const std::vector<FieldDef> f = {
      {"LNAME", C, 30},     {"JDAVG", N, 6, 2},   {"SCRMARK", N, 3},    {"SCRPERCENT", N, 6, 2},
      {"MISPERCENT", N, 6, 2}, {"LMPERTEAM", N, 2}, {"BKUPDRIVE", C, 2}, {"BKUPPATH", C, 40},
      {"MINPERTEAM", N, 2}, {"MISSPINS", N, 3},   {"ALLOWPBQT", L, 1},  {"ALLOWSPQT", L, 1},
      {"SNRLEAGUE", L, 1},  {"PAGESIZE", N, 3},   {"MINHCAP", N, 4},    {"PRNPORT", N, 1},
      {"ESTABAVG", N, 3},   {"DFLTAVGM", N, 3},   {"DFLTAVGF", N, 3},
  };
  return f;
}

// HELPTEXT is a memo: its ten characters in the record hold a block number, and the text itself
// lies in the memo file.
const std::vector<FieldDef>& help_fields() {
  static const std::vector<FieldDef> f = {
      {"HELPPROC", C, 10}, {"HELPRVAR", C, 10},  {"HELPROW", N, 2}, {"HELPCOL", N, 2},
      {"HELPWIDTH", N, 2}, {"HELPLINES", N, 2}, {"HELPTEXT", M, 10},
  };
  return f;
}

std::vector<FieldDef> first_fields(const std::vector<FieldDef>& layout, int count) {
  // A negative count is raised to 0 before the cast, since -1 as size_t would be huge and select
  // the whole layout. A count past the end is cut: 40 on the 19 rules fields copies 19.
  const size_t n = std::min(layout.size(), static_cast<size_t>(std::max(count, 0)));
  return std::vector<FieldDef>(layout.begin(), layout.begin() + static_cast<std::ptrdiff_t>(n));
}

void CRMEMDB() { create(kBowlerFile, bowler_fields()); }
void CRTEAMDB() { create(kTeamFile, team_fields()); }
void CRSCDB() { create(kScoresFile, scores_fields()); }
void CRTSCDB() { create(kTScoresFile, tscores_fields()); }
void CRRULEDB() { create(kRulesFile, rules_fields()); }
void CRAWARDDB() { create(kAwardsFile, awards_fields()); }

void fill_new_bowler(WorkArea& w, Date today) {
  w.set_num("BNO", w.recno());
  for (const char* f : {"BAVG", "BHCAP", "BNGAMES", "BHIGAME", "BHISERIES", "BHIGAMEH", "BHISERIESH"})
    w.set_num(f, 0);
  w.set_date("BLUDATE", today);
  // The lows start at the largest number their fields hold, three digits for a game and four for a
  // series, so no score that fits the field is above them.
  w.set_num("BLOGAME", 999);
  w.set_num("BLOGAMEH", 999);
  w.set_num("BLOSERIES", 9999);
  w.set_num("BLOSERIESH", 9999);
}

void fill_new_team(WorkArea& w, Date today) {
  w.set_num("TNO", w.recno());
  for (const char* f : {"TAVG", "THCAP", "TPTSQ1", "TPTSQ2", "TPTSQ3", "TPTSQ4", "TPTSYTD", "THIGAME",
                        "THIGAMEH", "THISERIES", "THISERIESH"})
    w.set_num(f, 0);
  w.set_date("TLUDATE", today);
  // Team game lows are four digits wide, unlike a member's, so all four start at 9999.
  for (const char* f : {"TLOGAME", "TLOGAMEH", "TLOSERIES", "TLOSERIESH"}) w.set_num(f, 9999);
}

void fill_new_rules(WorkArea& w) {
  w.set_str("LNAME", "");
  w.set_num("JDAVG", 120);
  w.set_num("SCRMARK", 200);
  w.set_num("SCRPERCENT", 90);
  w.set_num("MISPERCENT", 90);
  w.set_num("LMPERTEAM", 5);
  w.set_str("BKUPDRIVE", "B:");
  w.set_str("BKUPPATH", "");
  w.set_num("MINPERTEAM", 3);
  w.set_num("MISSPINS", 0);
  w.set_logical("ALLOWPBQT", false);
  w.set_logical("ALLOWSPQT", false);
  w.set_logical("SNRLEAGUE", false);
  w.set_num("PAGESIZE", 62);
  w.set_num("MINHCAP", 0);
  w.set_num("PRNPORT", 0);
  w.set_num("ESTABAVG", 0);
  w.set_num("DFLTAVGM", 0);
  w.set_num("DFLTAVGF", 0);
}

bool go_to_rules_record(WorkArea& w) {
  // The loop tests the deletion mark itself, so the outcome does not depend on whether deleted
  // records are hidden: with record 1 deleted and record 2 live, it stops on 2.
  w.go_top();
  while (!w.eof() && w.deleted()) w.skip();
  return !w.eof();
}

bool room_for_next_number(const WorkArea& w, std::string_view number_field, uint32_t ahead) {
  const int pos = w.field_pos(number_field);
  if (pos == 0) return true;  // the append reports the missing field
  const FieldDef& f = w.field(pos);
  char out[32];
  // Only the result counts; the digits in out are dropped. The sum is made as a double, so it
  // cannot wrap like a 32-bit count. With 9998 records and ahead 1 it is 9999, which BNO (N 4)
  // holds; with 9999 records it is 10000, and the answer is false.
  return encode_number(double(w.rec_count()) + ahead, f.width, f.decimals, out);
}

// NaN fails the comparisons, so the negated range test makes it Missing too. The range is settled
// before the cast to uint32_t, which is undefined for a double outside that type. 12.5 passes the
// range but not the floor test.
NumberCheck go_to_number(WorkArea& w, double number) {
  // A typed number is whole; anything else names no record.
  if (!(number >= 1 && number <= w.rec_count()) || std::floor(number) != number) {
    w.go_to(0);
    return NumberCheck::Missing;
  }
  // A deleted record is still gone to: after Deleted the area stands on it, not at eof.
  w.go_to(static_cast<uint32_t>(number));
  return w.deleted() ? NumberCheck::Deleted : NumberCheck::Found;
}

}  // namespace lr
