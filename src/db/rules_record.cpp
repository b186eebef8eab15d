/*
 * Moves the 19 fields of the league's RULES record into the settings store, then points the
 * printer at the port PRTPORT() gives.
 */
#include "db/rules_record.h"

#include "db/tables.h"
#include "platform/printer/printer.h"

namespace lr {

// Reads whatever record is current, so the caller positions the area first.
RulesRecord read_rules_record(const WorkArea& r) {
  RulesRecord rec;
  rec.LNAME = r.str("LNAME");
  rec.JDAVG = r.num("JDAVG");
  rec.SCRMARK = r.num("SCRMARK");
  rec.SCRPERCENT = r.num("SCRPERCENT");
  rec.MISPERCENT = r.num("MISPERCENT");
  rec.LMPERTEAM = r.num("LMPERTEAM");
  rec.BKUPDRIVE = r.str("BKUPDRIVE");
  rec.BKUPPATH = r.str("BKUPPATH");
  rec.MINPERTEAM = r.num("MINPERTEAM");
  rec.MISSPINS = r.num("MISSPINS");
  rec.ALLOWPBQT = r.logical("ALLOWPBQT");
  rec.ALLOWSPQT = r.logical("ALLOWSPQT");
  rec.SNRLEAGUE = r.logical("SNRLEAGUE");
  rec.PAGESIZE = r.num("PAGESIZE");
  rec.MINHCAP = r.num("MINHCAP");
  rec.PRNPORT = r.num("PRNPORT");
  rec.ESTABAVG = r.num("ESTABAVG");
  rec.DFLTAVGM = r.num("DFLTAVGM");
  rec.DFLTAVGF = r.num("DFLTAVGF");
  return rec;
}

void load_rules_from_table() {
  WorkAreas& areas = work_areas();
  WorkArea& rules = areas.use(kRulesFile);
  // Steps over records marked as deleted, so that a deleted first record does not supply the
  // rules.
  go_to_rules_record(rules);
  load_rules(read_rules_record(rules));
  // Closed only now, because `rules` refers to the open area the record is read from.
  areas.close(rules);
  direct_printer_to_port(static_cast<int>(PRTPORT()));
}

}  // namespace lr
