/*
 * Reads a whole table into Row values keyed by field name, which the accessors then convert by
 * type.
 */
#include "support/read_back.h"

namespace lr::test {

// at() throws for a name the table lacks, so a misspelt field fails the test.
double Row::num(const std::string& name) const { return as_number(f.at(name)); }

std::string Row::str(const std::string& name) const {
  std::string t = as_text(f.at(name));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

Date Row::date(const std::string& name) const { return as_date(f.at(name)); }

std::vector<Row> read_back(WorkAreas& tables, const std::string& file) {
  tables.close_all();
  WorkArea& a = tables.use(file);
  std::vector<Row> rows;
  // Records and fields both count from 1.
  for (uint32_t r = 1; r <= a.rec_count(); ++r) {
    a.go_to(r);
    Row row;
    row.deleted = a.deleted();
    for (int i = 1; i <= a.field_count(); ++i) row.f[a.field(i).name] = a.get(i);
    rows.push_back(std::move(row));
  }
  tables.close_all();
  return rows;
}

}  // namespace lr::test
