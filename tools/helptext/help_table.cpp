/*
 * Writes the entries into a newly created help table, appending one by one so that the records
 * keep the given order. One commit after the last record covers them all, before the table is
 * closed.
 */
#include "helptext/help_table.h"

#include "db/tables.h"

namespace lr {

void write_help_table(WorkAreas& areas, const std::vector<HelpEntry>& entries) {
  areas.create_table("HELP.DBF", help_fields());
  WorkArea& help = areas.use("HELP.DBF");
  for (const HelpEntry& e : entries) {
    help.append_blank();
    help.set_str("HELPPROC", e.proc);
    help.set_str("HELPRVAR", e.var);
    help.set_num("HELPROW", e.row);
    help.set_num("HELPCOL", e.col);
    help.set_num("HELPWIDTH", e.width);
    help.set_num("HELPLINES", e.lines);
    help.set_str("HELPTEXT", e.text);
  }
  help.commit();
  areas.close(help);
}

}  // namespace lr
