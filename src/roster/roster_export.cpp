/*
 * Walks a table from top to end and renders each record through column_text into CSV held in
 * memory, under a header taken from the same column list, so header and cells cannot fall out of
 * step. The row count leaves the header out.
 */
#include "roster/roster_export.h"

#include "db/tables.h"
#include "platform/core/csv_writer.h"
#include "roster/roster_columns.h"

namespace lr::roster {
namespace {

Export export_table(WorkAreas& areas, std::string_view file, const std::vector<Column>& columns) {
  Export out;
  CsvWriter csv(out.bytes);
  for (const Column& c : columns) csv.field(c.label);
  csv.end_row();
  WorkArea& area = areas.use(file);
  for (area.go_top(); !area.eof(); area.skip()) {
    for (const Column& c : columns) {
      const std::string v = column_text(area, c);
      // Only text cells take csv.text; on import, RowReader::text takes the apostrophe before a
      // formula's sign off again.
      if (c.kind == ColumnKind::Text)
        csv.text(v);
      else
        csv.field(v);
    }
    csv.end_row();
    ++out.rows;
  }
  areas.close(area);
  return out;
}

}  // namespace

Export export_members(WorkAreas& areas) { return export_table(areas, kBowlerFile, member_columns()); }
Export export_teams(WorkAreas& areas) { return export_table(areas, kTeamFile, team_columns()); }

}  // namespace lr::roster
