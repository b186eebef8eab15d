// Widths of the numeric keys: a key holds STR() of its value in the width and
// decimals of the field it comes from, so every value the field can hold has
// a key. Round(x,1) has one decimal; a difference has the decimals of its
// operands and, as the negative encoding needs no sign position, the width of
// the wider field holds it:
//   Descend(BAVG)                      BAVG N 8.4           8, 4 decimals
//   Descend(Round(BAVG,1))             up to 1000.0         8, 1
//   Descend(Round(BAVG,1)-BSTARTAVG)   -1099.8 to 1099.9    8, 1
// A negative number is encoded as the digits of its magnitude, each digit d
// turned into 0x2C - d, with the leading blanks (and the sign's place) as
// '0': those bytes sort below '0' and in reverse, so the order is the
// numbers' order, with no sign position needed.

#include "db/keys.h"

#include "platform/core/text.h"
#include "league/arith.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lr {

double round_half_away(double x, int decimals) {
  // The league's one rounding rule, so that a key such as Round(BAVG,1)
  // orders by exactly the value the screens and reports show. Whole numbers
  // (every key part of the permanent indexes) are already rounded: they skip
  // ROUND's decimal round trip, which would otherwise dominate an append.
  if (decimals == 0 && std::fabs(x) < 1e15 && x == std::trunc(x)) return x + 0.0;
  return ROUND(x, decimals) + 0.0;  // + 0.0: no negative zero
}

std::string key_str(double x, int width, int decimals) {
  double r = round_half_away(x, decimals);
  if (r == 0) r = 0;
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, r);
  if (n < 0 || n > width) return std::string(static_cast<size_t>(width), '*');
  return buf;
}

std::string key_dtoc(Date d) { return d.dtoc(); }

std::string descend_text(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>((256 - static_cast<unsigned char>(c)) & 0xFF);
  return out;
}

std::string descend_number(double x, int width, int decimals) {
  const double v = -round_half_away(x, decimals);
  std::string s = key_str(std::fabs(v), width, decimals);
  // Digits first, then the blanks: the leading positions are '0' in both
  // signs, as the file format has them.
  for (char& c : s) {
    if (v < 0 && c >= '0' && c <= '9') c = static_cast<char>(0x2C - (c - '0'));
    if (c == ' ') c = '0';
  }
  return s;
}

std::string AS_ORDNAME(std::string_view name) {
  std::string n = rtrim(name);
  for (char& c : n)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const std::string gap(10, ' ');
  const size_t at = n.find_first_of(", ");
  if (at == std::string::npos || at == 0 || at == n.size() - 1) return n + gap;
  const std::string before = rtrim(std::string_view(n).substr(0, at));
  const std::string after = rtrim(std::string_view(n).substr(at + 1));
  return n[at] == ',' ? before + gap + after : after + gap + before;
}

std::string scoresd_key(Date sdate, double stno, double sposition, double sbno) {
  return key_dtoc(sdate) + key_str(stno, 4, 0) + key_str(sposition, 1, 0) + key_str(sbno, 4, 0);
}

std::string tscoresd_key(Date tsdate, double tstno) { return key_dtoc(tsdate) + key_str(tstno, 4, 0); }

const KeyDef SCORESD_KEY{
    "SCORES", "DTOC(SDATE)+ STR(STNO,4,0)+ STR(SPOSITION,1,0)+ STR(SBNO,4,0)", 17, 0,
    [](const KeyFields& f) {
      return scoresd_key(f.date("SDATE"), f.number("STNO"), f.number("SPOSITION"), f.number("SBNO"));
    }};

const KeyDef TSCORESD_KEY{"TSCORES", "DTOC(TSDATE)+ STR(TSTNO,4,0)", 12, 0, [](const KeyFields& f) {
                            return tscoresd_key(f.date("TSDATE"), f.number("TSTNO"));
                          }};

namespace {

std::string lineup_key(const KeyFields& f) {
  return key_str(f.number("BTEAMNO"), 4, 0) + key_str(f.number("BPOSITION"), 1, 0) +
         key_str(f.number("BNO"), 4, 0);
}

std::string sort_name_key(const KeyFields& f) {
  std::string k = AS_ORDNAME(f.text("BNAME"));
  k.resize(40, ' ');  // a 30-character name and the 10-blank gap
  return k;
}

template <const char* Field, int Width, int Decimals>
std::string descend_field(const KeyFields& f) {
  return descend_number(f.number(Field), Width, Decimals);
}

constexpr char BHIGAMEH[] = "BHIGAMEH", BHIGAME[] = "BHIGAME", BHISERIESH[] = "BHISERIESH",
               BHISERIES[] = "BHISERIES", BAVG[] = "BAVG", TPTSYTD[] = "TPTSYTD", TPTSQ1[] = "TPTSQ1",
               TPTSQ2[] = "TPTSQ2", TPTSQ3[] = "TPTSQ3", TPTSQ4[] = "TPTSQ4";

const KeyDef kReportKeys[] = {
    {"BOWLER", "Descend(Round(BAVG,1))", 8, 1,
     [](const KeyFields& f) { return descend_number(round_half_away(f.number("BAVG"), 1), 8, 1); }},
    {"BOWLER", "Descend(BHIGAMEH)", 3, 0, descend_field<BHIGAMEH, 3, 0>},
    {"BOWLER", "Descend(BHIGAME)", 3, 0, descend_field<BHIGAME, 3, 0>},
    {"BOWLER", "Descend(BHISERIESH)", 4, 0, descend_field<BHISERIESH, 4, 0>},
    {"BOWLER", "Descend(BHISERIES)", 4, 0, descend_field<BHISERIES, 4, 0>},
    {"BOWLER", "Descend(Round(BAVG,1)-BSTARTAVG)", 8, 1,
     [](const KeyFields& f) {
       return descend_number(round_half_away(f.number("BAVG"), 1) - f.number("BSTARTAVG"), 8, 1);
     }},
    {"BOWLER", "Descend(BAVG)", 8, 4, descend_field<BAVG, 8, 4>},
    {"BOWLER", "STR(BTEAMNO,4,0)+STR(BPOSITION,1,0)+STR(BNO,4,0)", 9, 0, lineup_key},
    {"BOWLER", "Str(BTEAMNO,4,0)+Str(BPOSITION,1,0)+Str(BNO,4,0)", 9, 0, lineup_key},
    {"BOWLER", "AS_OrdName(BNAME)", 40, 0, sort_name_key},
    {"TEAM", "Descend(TPTSYTD)", 7, 2, descend_field<TPTSYTD, 7, 2>},
    {"TEAM", "Descend(TPTSQ1)", 6, 2, descend_field<TPTSQ1, 6, 2>},
    {"TEAM", "Descend(TPTSQ2)", 6, 2, descend_field<TPTSQ2, 6, 2>},
    {"TEAM", "Descend(TPTSQ3)", 6, 2, descend_field<TPTSQ3, 6, 2>},
    {"TEAM", "Descend(TPTSQ4)", 6, 2, descend_field<TPTSQ4, 6, 2>},
};

}  // namespace

std::span<const KeyDef> report_keys() { return kReportKeys; }

const KeyDef* report_key(std::string_view expression) {
  for (const KeyDef& k : kReportKeys)
    if (k.expression == expression) return &k;
  return nullptr;
}

}  // namespace lr
