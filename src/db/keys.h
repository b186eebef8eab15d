#pragma once
// The index keys of the league's tables: one builder per key expression, each
// a function of a record's field values giving the key's exact bytes.
//
// Keys are text compared byte by byte. Dates enter as their yy.mm.dd text,
// numbers as STR() right-aligned with blanks. Descend() of a number is the
// negated number in the index's numeric encoding, so ascending keys give
// descending values.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/date.h"
#include "platform/table/ntx.h"

namespace lr {

// What a key builder reads from a record, by field name. The table store's
// record supplies it; tests give plain values.
class KeyFields {
 public:
  virtual ~KeyFields() = default;
  virtual double number(std::string_view field) const = 0;
  virtual std::string text(std::string_view field) const = 0;
  virtual Date date(std::string_view field) const = 0;
};

// Rounds half away from zero to `decimals` places.
double round_half_away(double x, int decimals);
// STR(x, width, decimals): rounded, right-aligned in width with blanks;
// width asterisks when it does not fit.
std::string key_str(double x, int width, int decimals);
// DTOC(d) as the keys have it: "yy.mm.dd", "  .  .  " for the blank date.
std::string key_dtoc(Date d);
// Descend() of a text: each byte b becomes (256 - b) & 0xFF.
std::string descend_text(std::string_view text);
// Descend() of a number in a key of this width and decimals.
std::string descend_number(double x, int width, int decimals);
// The sort name that orders members by surname: "John Smith" and
// "SMITH, JOHN" both give SMITH, 10 blanks and the given name.
std::string AS_ORDNAME(std::string_view name);

struct KeyDef {
  std::string_view table;       // the table it indexes, by alias
  std::string_view expression;  // as stored in the index header
  uint16_t size;
  uint16_t decimals;
  std::string (*build)(const KeyFields& record);

  ntx::KeySpec key_spec() const { return {std::string(expression), size, decimals}; }
};

// SCORESD.NTX: date, team, lineup position, member.
extern const KeyDef SCORESD_KEY;
// TSCORESD.NTX: date, team.
extern const KeyDef TSCORESD_KEY;

std::string scoresd_key(Date sdate, double stno, double sposition, double sbno);
std::string tscoresd_key(Date tsdate, double tstno);

// The keys the reports build REPORT.NTX with.
std::span<const KeyDef> report_keys();
// The report key of this expression, or nullptr.
const KeyDef* report_key(std::string_view expression);

}  // namespace lr
