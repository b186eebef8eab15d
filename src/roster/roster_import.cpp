/*
 * Turns the bytes of a teams and a members file into plans of record writes, and carries them out
 * when asked to and no fault was found. Each file passes through Sheet::read and then team_rows or
 * member_rows, which only gather writes and faults; apply is the step that changes the tables. The
 * league's rules are loaded before any row is read, and teams are planned before members.
 */
#include "roster/roster_import.h"

#include <functional>
#include <optional>

#include "db/rules_record.h"
#include "db/tables.h"
#include "platform/table/transaction.h"
#include "roster/roster_rows.h"
#include "roster/roster_sheet.h"

namespace lr::roster {
namespace {

// Empty when no file was given or when the sheet was refused as a whole, the reason then being in
// faults. A file with a header and no rows still gives a plan, one without writes.
std::optional<Plan> plan_of(const std::optional<std::string>& bytes, const std::vector<Column>& columns,
                            std::vector<Fault>& faults, const std::function<Plan(const Sheet&)>& rows) {
  if (!bytes) return std::nullopt;
  const auto sheet = Sheet::read(*bytes, columns, faults);
  if (!sheet) return std::nullopt;
  return rows(*sheet);
}

// A new record gets the row's fields first and fill_new after them. A changed one gets only the
// fields that differ, and today's date where date_field is given; the teams pass an empty name and
// go unstamped.
void apply(WorkArea& area, const Plan& plan, void (*fill_new)(WorkArea&, Date), Date today,
           std::string_view date_field) {
  for (const Write& w : plan.writes) {
    if (w.recno == 0) {
      area.append_blank();
      for (const auto& [field, value] : w.fields) area.put(field, value);
      fill_new(area, today);
    } else {
      area.go_to(w.recno);
      for (const auto& [field, value] : w.fields) area.put(field, value);
      if (!date_field.empty()) area.set_date(date_field, today);
    }
  }
}

}  // namespace

std::string Fault::text(std::string_view file) const {
  std::string s(file);
  s += ":" + std::to_string(line) + ": ";
  if (!column.empty()) s += "column " + column + ": ";
  return s + reason;
}

ImportResults import_roster(WorkAreas& areas, const ImportFiles& files, bool write) {
  {
    WorkArea& rules = areas.use(kRulesFile);
    go_to_rules_record(rules);
    load_rules(read_rules_record(rules));
    areas.close(rules);
  }
  WorkArea& teams = areas.use(kTeamFile);
  WorkArea& bowler = areas.use(kBowlerFile);
  ImportResults out;
  const auto team_plan = plan_of(files.teams, team_columns(), out.teams.faults,
                                 [&](const Sheet& s) { return team_rows(s, teams, out.teams.faults); });
  // Needs the count of planned teams before the member rows are read, as those records do not
  // exist until apply runs. A refused teams file counts as none added.
  TeamBook book(teams, team_plan ? static_cast<uint32_t>(team_plan->added) : 0);
  const auto member_plan = plan_of(files.members, member_columns(), out.members.faults,
                                   [&](const Sheet& s) { return member_rows(s, bowler, book, out.members.faults); });
  if (team_plan) out.teams.added = team_plan->added, out.teams.changed = team_plan->changed;
  if (member_plan) out.members.added = member_plan->added, out.members.changed = member_plan->changed;
  const bool nothing = (!team_plan || team_plan->writes.empty()) && (!member_plan || member_plan->writes.empty());
  // One fault in either file holds back both. A dry run leaves here too, with its counts already
  // filled in.
  if (out.faulty() || !write || nothing) return out;

  // Teams first: the members' rows may join the teams added.
  Transaction t;
  // Read once, so that all records of an import carry the same date even if it runs past midnight.
  const Date today = areas.today();
  if (team_plan) apply(teams, *team_plan, fill_new_team, today, "");
  if (member_plan) apply(bowler, *member_plan, fill_new_bowler, today, "BLUDATE");
  t.commit();
  return out;
}

}  // namespace lr::roster
