// GETBNAME and GETTNAME: a member's or a team's name by its number.
#include <string_view>

#include "db/tables.h"
#include "members/members.h"
#include "platform/table/selection_scope.h"
#include "platform/core/proc_scope.h"

namespace lr {
namespace {

constexpr std::size_t kNameWidth = 30;

std::string padded(std::string_view text) {
  std::string s(text.substr(0, kNameWidth));
  s.resize(kNameWidth, ' ');
  return s;
}

// Goes straight to the record, as every number does; the record the table
// stood on is put back so a caller walking the table is not thrown off.
std::string name_by_number(std::string_view alias, std::string_view field, double number,
                           std::string_view zero, std::string_view missing) {
  if (number == 0) return padded(zero);
  SelectionScope back(alias);
  WorkArea& area = back.area();
  const uint32_t was = area.eof() ? 0 : area.recno();
  const bool exists = go_to_number(area, number) != NumberCheck::Missing;
  std::string name = exists ? padded(area.str(field)) : padded(missing);
  area.go_to(was);
  return name;
}

}  // namespace

std::string GETBNAME(double number) {
  ProcScope scope("GETBNAME");
  return name_by_number("BOWLER", "BNAME", number, "John Doe", "Member Not Found");
}

std::string GETTNAME(double number) {
  ProcScope scope("GETTNAME");
  return name_by_number("TEAM", "TNAME", number, "Team not assigned", "Team Not Found");
}

}  // namespace lr
