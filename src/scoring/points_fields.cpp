// The season points fields of TEAM and the room they leave.
#include <string>

#include "platform/ui/picture.h"
#include "league/arith.h"
#include "scoring/team_points.h"

namespace lr {

const char* quarter_field(int quarter) {
  static const char* const fields[] = {"TPTSQ1", "TPTSQ2", "TPTSQ3", "TPTSQ4"};
  return fields[quarter - 1];
}

bool fits_field(const WorkArea& area, std::string_view field, double v) {
  const FieldDef& f = area.field(area.field_pos(field));
  return number_text(ROUND(v, f.decimals), f.width, f.decimals).find('*') == std::string::npos;
}

}  // namespace lr
