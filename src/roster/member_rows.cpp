// The members' rows: each read as the Add form (no number) or the Change
// form (a member's number) would take it, with the same rules in the same
// order.
#include <map>

#include "db/member_table.h"
#include "db/tables.h"
#include "league/member_rules.h"
#include "platform/core/text.h"
#include "platform/ui/picture.h"
#include "roster/roster_rows.h"

namespace lr::roster {
namespace {

// Finds a member column by its field. The names passed in this file are literals, so an unknown
// one is a slip in the code and stops the program.
const Column& column(std::string_view field) {
  for (const Column& c : member_columns())
    if (c.field == field) return c;
  std::abort();
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The member as the row leaves him: every field of the form, stored (a
// change) or blank (an add), with what the row changes.
struct Member {
  std::map<std::string, Value> now;
  std::map<std::string, bool> changed;

  const std::string& text(const std::string& f) const { return as_text(now.at(f)); }
  double num(const std::string& f) const { return as_number(now.at(f)); }
  bool was_changed(const std::string& f) const { return changed.count(f) != 0; }
  // A value equal to the one held is no change, so a row that only repeats what is stored leaves
  // the changed map empty. Once marked, a field stays marked.
  void set(const std::string& f, Value v) {
    if (now[f] == v) return;
    now[f] = std::move(v);
    changed[f] = true;
  }
};

// Figures and the member number are left out, so they never reach the fields to be written. Asking
// the Member for one of them throws, which is why settle reads BNGAMES from the table itself.
Member member_as_stored(WorkArea& bowler, bool add) {
  Member m;
  for (const Column& c : member_columns()) {
    for (const std::string* f : {&c.field, &c.second_field}) {
      if (f->empty() || c.kind == ColumnKind::Figure || c.kind == ColumnKind::Number) continue;
      const FieldDef& def = bowler.field(bowler.field_pos(*f));
      // An add starts from blanks of the field's full width, or 0 for a field that is not text.
      // read_columns takes a text's allowed width from the size of this value.
      if (add)
        m.now[*f] = def.type == FieldType::Character ? Value(std::string(static_cast<std::size_t>(def.width), ' '))
                                                     : Value(0.0);
      else
        m.now[*f] = bowler.get(*f);
    }
  }
  return m;
}

// A figure of a member not yet added: what fill_new_bowler gives him.
std::string new_member_figure(const Column& c) { return std::string(trim(number_text(0, 10, c.decimals))); }

// The row's values, column by column.
void read_columns(RowReader& r, WorkArea& bowler, bool add, Member& m) {
  // For a change the table must already stand on the member's record, since the figures are read
  // from it.
  for (const Column& c : member_columns()) {
    switch (c.kind) {
      case ColumnKind::Number:
        break;
      case ColumnKind::Text: {
        const std::string stored = m.text(c.field);
        const int width = static_cast<int>(stored.size());
        if (auto v = r.text(c, width, add ? nullptr : &stored)) m.set(c.field, *v);
        break;
      }
      case ColumnKind::Whole: {
        const double stored = m.num(c.field);
        if (auto v = r.whole(c, add ? nullptr : &stored)) m.set(c.field, *v);
        break;
      }
      case ColumnKind::Phone: {
        const auto s = r.cell(c);
        if (!s) break;
        const auto p = read_phone(*s);
        if (!p) {
          r.fault(c, quoted(*s) + " is not a phone number (999 999-9999, or 999-9999 without the area code)");
          break;
        }
        // One cell fills two fields: 204 555-0142 gives 204 and 5550142, and 555-0142 alone gives
        // an area code of 0.
        m.set(c.field, p->area);
        m.set(c.second_field, p->number);
        break;
      }
      case ColumnKind::Figure:
        // A figure is only handed to the reader with the text it has now; it is never set in the
        // member.
        r.figure(c, add ? new_member_figure(c) : column_text(bowler, c));
        break;
    }
  }
}

// A changed or added value must lie from 0 to hi, both included.
void check_range(RowReader& r, const Member& m, bool add, const std::string& field, double hi) {
  if (!add && !m.was_changed(field)) return;  // the form's range takes an unchanged value
  const double v = m.num(field);
  if (v < 0 || v > hi)
    r.fault(column(field), plain_number(v) + " is outside the range 0 - " + plain_number(hi));
}

// The form's checks and the changes it makes after it is accepted.
void settle(RowReader& r, WorkArea& bowler, TeamBook& teams, bool add, Member& m) {
  // Sex and type are compared without their padding, so a field of blanks counts as not entered.
  const std::string sex = rtrim(m.text("BSEX")), type = rtrim(m.text("BTYPE"));
  if ((add || m.was_changed("BSEX")) && !valid_sex(sex))
    r.fault(column("BSEX"), sex.empty() ? "the member's sex was not entered" : quoted(sex) + " is not M or F");
  if ((add || m.was_changed("BTYPE")) && !valid_type(type))
    r.fault(column("BTYPE"), type.empty() ? "the type of bowler was not entered" : quoted(type) + " is not R, S or I");
  check_range(r, m, add, "BSTARTAVG", last_year_limit());
  check_range(r, m, add, "BLYRHCAP", last_year_limit());
  check_range(r, m, add, "BPOSITION", position_limit());
  // An added member has no games, so the rule on the starting average below can only stop a
  // change.
  const double games = add ? 0 : bowler.num("BNGAMES");
  if (m.was_changed("BSTARTAVG") && games > 0)
    r.fault(column("BSTARTAVG"), "member " + plain_number(bowler.num("BNO")) + " has bowled " + plain_number(games) +
                                     " games this season, so his starting average stays " +
                                     plain_number(as_number(bowler.get("BSTARTAVG"))));
  // Only a regular member is on a team (Change also clears the position).
  if (!may_have_team(type) && m.num("BTEAMNO") != 0) {
    // Going through set marks the team as changed, so the clearing is written even when the row
    // itself only changed the type.
    m.set("BTEAMNO", 0.0);
    if (!add) m.set("BPOSITION", 0.0);
  }
  // Read after the clearing above, so a spare's row is not faulted for a team that does not exist:
  // his team is 0 by now.
  const double team = m.num("BTEAMNO");
  if (team != 0 && (add || m.was_changed("BTEAMNO"))) {
    switch (teams.status(team)) {
      case TeamBook::Status::Found: break;
      case TeamBook::Status::Missing: r.fault(column("BTEAMNO"), "team " + plain_number(team) + " does not exist"); break;
      case TeamBook::Status::Deleted: r.fault(column("BTEAMNO"), "team " + plain_number(team) + " has been deleted"); break;
    }
  }
  // The handicap rules work on a MemberRecord, so the values they need are copied in and the
  // handicap is taken back. Through set it counts as a change only if it came out different.
  MemberRecord rec;
  rec.BSTARTAVG = m.num("BSTARTAVG");
  rec.BLYRHCAP = m.num("BLYRHCAP");
  rec.BNGAMES = games;
  if (add)
    start_new_member(rec);
  else
    settle_last_year_handicap(rec);
  m.set("BLYRHCAP", rec.BLYRHCAP);
}

}  // namespace

// Turns the sheet's rows into a plan of writes and writes nothing itself. A row with a fault adds
// its faults and no write, and the rows after it are still read.
Plan member_rows(const Sheet& sheet, WorkArea& bowler, TeamBook& teams, std::vector<Fault>& faults) {
  Plan plan;
  std::set<uint32_t> seen;
  bool full = false;
  for (const csv::Record& row : sheet.rows()) {
    RowReader r(sheet, row, faults);
    const auto recno = r.number(column("BNO"), bowler, "member", seen);
    if (!recno) continue;
    // Record number 0 stands for a member to be added; a row without a usable number was passed
    // over above.
    const bool add = *recno == 0;
    if (!add) bowler.go_to(*recno);
    Member m = member_as_stored(bowler, add);
    read_columns(r, bowler, add, m);
    // A row that changes nothing leaves before settle, so its checks and clearing never touch a
    // member the sheet leaves as he is.
    if (r.faulty() || (!add && m.changed.empty())) continue;
    settle(r, bowler, teams, add, m);
    // The adds planned so far are not in the table yet, so they are counted in: after 4 planned
    // adds this asks for room for a fifth.
    if (add && !room_for_next_number(bowler, "BNO", static_cast<uint32_t>(plan.added) + 1)) {
      // The lack of room is reported for the first row it meets only; later adds are dropped
      // without a fault of their own.
      if (!full) r.fault(column("BNO"), "there is no room for another member");
      full = true;
      continue;
    }
    if (r.faulty()) continue;
    Write w{*recno, {}};
    // An add writes every field held, blanks included; a change writes only what differs, the
    // fields settle altered among them.
    for (const auto& [field, value] : m.now)
      if (add || m.was_changed(field)) w.fields.emplace_back(field, value);
    plan.writes.push_back(std::move(w));
    ++(add ? plan.added : plan.changed);
  }
  return plan;
}

}  // namespace lr::roster
