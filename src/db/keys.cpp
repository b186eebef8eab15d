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
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace lr {

double round_half_away(double x, int decimals) {
  // The league's one rounding rule, so that a key such as Round(BAVG,1)
  // orders by exactly the value the screens and reports show. Whole numbers
  // (every key part of the permanent indexes) are already rounded: they skip
  // ROUND's decimal round trip, which would otherwise dominate an append.
  if (decimals == 0 && std::fabs(x) < 1e15 && x == std::trunc(x)) return x + 0.0;
  return ROUND(x, decimals) + 0.0;  // + 0.0: no negative zero
}

namespace {

constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The fixed-point text of r (already rounded to `decimals`) into buf, as
// "%.*f" writes it; returns its length. A value of up to 15 digits that
// stands exactly for m / 10^decimals is m's digits with the point put in:
// r is then within half a unit of its last place of that decimal, so the
// exact expansion rounds to it. Anything else (huge, NaN, more decimals)
// goes to to_chars, which is that same formatting.
size_t fixed_text(double r, int decimals, char* buf, size_t cap) {
  if (decimals >= 0 && decimals <= 15) {
    const double a = std::fabs(r) * kPow10[decimals];
    if (a < 4.5e15) {
      const auto m = static_cast<uint64_t>(std::llround(a));
      if (static_cast<double>(m) / kPow10[decimals] == std::fabs(r)) {
        char digits[24];
        size_t n = 0;
        uint64_t v = m;
        for (int k = 0; k < decimals; ++k, v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
        if (decimals > 0) digits[n++] = '.';
        do {
          digits[n++] = static_cast<char>('0' + v % 10);
          v /= 10;
        } while (v != 0);
        if (std::signbit(r) && r != 0) digits[n++] = '-';
        for (size_t k = 0; k < n; ++k) buf[k] = digits[n - 1 - k];
        return n;
      }
    }
  }
  const auto res = std::to_chars(buf, buf + cap, r, std::chars_format::fixed, decimals);
  return res.ec == std::errc() ? static_cast<size_t>(res.ptr - buf) : cap + 1;
}

// STR(x, width, decimals) into out[0, width).
void put_str(double x, int width, int decimals, char* out) {
  if (width <= 0) return;
  const auto w = static_cast<size_t>(width);
  if (decimals == 0 && x >= 0 && x < 1e15 && x == std::trunc(x)) {
    // A whole number, the keys' usual part: its digits from the right.
    auto v = static_cast<uint64_t>(x);
    size_t at = w;
    do {
      if (at == 0) {
        std::memset(out, '*', w);
        return;
      }
      out[--at] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
    std::memset(out, ' ', at);
    return;
  }
  double r = round_half_away(x, decimals);
  if (r == 0) r = 0;
  char buf[400];
  const size_t n = fixed_text(r, decimals, buf, sizeof buf);
  if (n > w) {
    std::memset(out, '*', w);
    return;
  }
  std::memset(out, ' ', w - n);
  std::memcpy(out + (w - n), buf, n);
}

void put_two(int v, char* out) {
  out[0] = static_cast<char>('0' + v / 10);
  out[1] = static_cast<char>('0' + v % 10);
}

// DTOC(d) into out[0, 8).
void put_dtoc(Date d, char* out) {
  if (d.blank()) {
    std::memcpy(out, "  .  .  ", 8);
    return;
  }
  const Date::YearMonthDay c = d.ymd();
  put_two(c.year % 100, out);
  out[2] = '.';
  put_two(c.month, out + 3);
  out[5] = '.';
  put_two(c.day, out + 6);
}

}  // namespace

std::string key_str(double x, int width, int decimals) {
  std::string s(static_cast<size_t>(std::max(width, 0)), ' ');
  put_str(x, width, decimals, s.data());
  return s;
}

std::string key_dtoc(Date d) {
  std::string s(8, ' ');
  put_dtoc(d, s.data());
  return s;
}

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
  std::string k(17, ' ');
  put_dtoc(sdate, k.data());
  put_str(stno, 4, 0, k.data() + 8);
  put_str(sposition, 1, 0, k.data() + 12);
  put_str(sbno, 4, 0, k.data() + 13);
  return k;
}

std::string tscoresd_key(Date tsdate, double tstno) {
  std::string k(12, ' ');
  put_dtoc(tsdate, k.data());
  put_str(tstno, 4, 0, k.data() + 8);
  return k;
}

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
  std::string k(9, ' ');
  put_str(f.number("BTEAMNO"), 4, 0, k.data());
  put_str(f.number("BPOSITION"), 1, 0, k.data() + 4);
  put_str(f.number("BNO"), 4, 0, k.data() + 5);
  return k;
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
