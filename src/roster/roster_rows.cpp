/*
 * Reads the rows of a sheet cell by cell into the values to write, raising a fault for whatever a
 * field cannot take. team_rows makes a RowReader for each row, asks it for the number, the name
 * and the figures, and adds a Write only when the row stayed free of faults; a faulty row does not
 * stop the rows after it. An empty result from text or whole can mean absent, unchanged or faulty,
 * so the caller must ask faulty() before it writes.
 */
#include "roster/roster_rows.h"

#include <cmath>

#include "db/tables.h"
#include "kit/proper_case.h"
#include "league/arith.h"
#include "platform/core/csv_writer.h"
#include "platform/core/text.h"
#include "platform/ui/picture.h"

namespace lr::roster {
namespace {

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Text as typing it into a field of the picture would store it ("!" a
// capital); nullopt at a character the picture does not take there.
std::optional<std::string> through_picture(const std::string& text, std::string_view picture) {
  const Picture p = Picture::parse(picture);
  std::string out = text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Past the end of the mask a character is checked as 'X', so a picture without a mask still
    // takes text of the full width.
    const char m = i < p.mask.size() ? p.mask[i] : 'X';
    const unsigned char c =
        accept_char(m, ValueType::Text, p.has('!'), static_cast<unsigned char>(out[i]));
    // A blank is kept even where the mask refuses it, because the text arrives padded with blanks
    // to the field's width.
    if (c == 0 && out[i] != ' ') return std::nullopt;
    if (c != 0) out[i] = static_cast<char>(c);
  }
  return out;
}

}  // namespace

// Numbers just past the last record stand for the teams to be appended: with 10 records and 2
// added, 11 and 12 are found, while 13 and 11.5 are left to go_to_number.
TeamBook::Status TeamBook::status(double number) {
  const double last = teams_.rec_count();
  if (number > last && number <= last + added_ && std::floor(number) == number) return Status::Found;
  switch (go_to_number(teams_, number)) {
    case NumberCheck::Found: return Status::Found;
    case NumberCheck::Deleted: return Status::Deleted;
    case NumberCheck::Missing: break;
  }
  return Status::Missing;
}

void RowReader::fault(const Column& c, std::string reason) {
  faults_.push_back({row_.line, sheet_.name(c), std::move(reason)});
  faulty_ = true;
}

std::optional<uint32_t> RowReader::number(const Column& c, WorkArea& area, const char* what,
                                          std::set<uint32_t>& seen) {
  const auto s = cell(c);
  if (!s || trim(*s).empty()) return 0;
  const auto n = read_number(*s, false);
  if (!n || *n != std::floor(*n) || *n < 1) {
    fault(c, quoted(*s) + " is not a " + what + " number; leave it blank for a new " + what);
    return std::nullopt;
  }
  const std::string said = std::string(what) + " " + std::string(trim(*s));
  // Tested on the double before the cast below, since a number too large for uint32_t has no
  // defined result there.
  if (*n > area.rec_count()) {
    fault(c, "there is no " + said + "; leave the number blank for a new " + what);
    return std::nullopt;
  }
  const auto recno = static_cast<uint32_t>(*n);
  if (go_to_number(area, recno) == NumberCheck::Deleted) {
    fault(c, said + " has been deleted");
    return std::nullopt;
  }
  // The insert fails for a number met before, so the second of two rows for one record is refused
  // instead of overwriting the first.
  if (!seen.insert(recno).second) {
    fault(c, said + " is on an earlier row as well");
    return std::nullopt;
  }
  return recno;
}

std::optional<std::string> RowReader::text(const Column& c, int width, const std::string* stored) {
  auto s = cell(c);
  if (!s) return std::nullopt;
  // Without the apostrophe the export puts before a formula's sign.
  s = typed_text(*s);
  std::string why;
  auto t = field_text(*s, width, why);
  if (!t) {
    fault(c, why);
    return std::nullopt;
  }
  // Compared before the picture is applied, so a stored name that the picture would refuse or
  // alter still passes when it is left as it was.
  if (stored && *t == *stored) return std::nullopt;
  auto typed = through_picture(*t, c.picture);
  if (!typed) {
    fault(c, quoted(*s) + " does not fit the field");
    return std::nullopt;
  }
  if (!stored && c.proper_on_add) typed = AS_PROPER(*typed);
  // Compared again, as the picture may have turned typed small letters into the capitals already
  // stored.
  if (stored && *typed == *stored) return std::nullopt;
  return typed;
}

std::optional<double> RowReader::whole(const Column& c, const double* stored) {
  const auto s = cell(c);
  if (!s) return std::nullopt;
  const bool comma = sheet_.decimal_comma();
  // A blank cell reads as 0 and so sets the field to 0, whereas a column missing from the file
  // leaves the field alone.
  const auto n = read_number(*s, comma);
  if (!n) {
    fault(c, quoted(*s) + " is not a number");
    return std::nullopt;
  }
  const Digits room = digits_of(c.picture), typed = digits_typed(*s, comma);
  if (typed.decimals > room.decimals) {
    fault(c, quoted(*s) + (room.decimals == 0 ? " is not a whole number"
                                              : " has more decimals than the field's " +
                                                    std::to_string(room.decimals)));
    return std::nullopt;
  }
  // A minus sign takes one of the form's places.
  if (typed.whole + (*n < 0 ? 1 : 0) > room.whole) {
    fault(c, quoted(*s) + " does not fit the field (" + std::to_string(room.whole) + " digits)");
    return std::nullopt;
  }
  const double v = ROUND(*n, room.decimals);
  if (stored && v == *stored) return std::nullopt;
  return v;
}

void RowReader::figure(const Column& c, const std::string& stored) {
  const auto s = cell(c);
  if (!s || trim(*s).empty()) return;
  const auto n = read_number(*s, sheet_.decimal_comma());
  const auto held = read_number(stored, false);
  // With two decimals, "180.5" matches a stored "180.50".
  if (n && held && ROUND(*n, c.decimals) == *held) return;
  fault(c, "kept by the scoring, not by the roster: it holds " + stored + ", not " + quoted(*s) +
               " (leave it as exported, or blank)");
}

Plan team_rows(const Sheet& sheet, WorkArea& teams, std::vector<Fault>& faults) {
  const std::vector<Column>& columns = team_columns();
  Plan plan;
  std::set<uint32_t> seen;
  const int width = teams.field(teams.field_pos("TNAME")).width;
  bool full = false;
  for (const csv::Record& row : sheet.rows()) {
    RowReader r(sheet, row, faults);
    const auto recno = r.number(columns[0], teams, "team", seen);
    if (!recno) continue;
    std::string stored;
    if (*recno) {
      teams.go_to(*recno);
      stored = teams.str("TNAME");
    }
    const auto name = r.text(columns[1], width, *recno ? &stored : nullptr);
    // Goes back to the record before each figure, as column_text reads the current one. A new team
    // may only give zero or blank.
    for (std::size_t i = 2; i < columns.size(); ++i)
      r.figure(columns[i], *recno ? (teams.go_to(*recno), column_text(teams, columns[i])) : "0.00");
    // The number asked for counts the new teams already planned. When it does not fit, the fault
    // is raised once, but reading goes on so that later rows are checked too.
    if (!*recno && !room_for_next_number(teams, "TNO", static_cast<uint32_t>(plan.added) + 1)) {
      if (!full) r.fault(columns[0], "there is no room for another team");
      full = true;
      continue;
    }
    if (r.faulty()) continue;
    if (!*recno) {
      // The name is missing here only when the file has no name column, since faulty rows were
      // skipped above; the field is then written as blanks.
      plan.writes.push_back({0, {{"TNAME", name.value_or(std::string(static_cast<std::size_t>(width), ' '))}}});
      ++plan.added;
    } else if (name) {
      // A rename leaves TLUDATE alone, as on the Change Team screen.
      plan.writes.push_back({*recno, {{"TNAME", *name}}});
      ++plan.changed;
    }
  }
  return plan;
}

}  // namespace lr::roster
