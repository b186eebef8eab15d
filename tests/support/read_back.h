#pragma once
// Tables read back from their files after a procedure ran, record by record
// in file order, deleted ones included.

#include <map>
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/table/workarea.h"
#include "platform/ui/value.h"

namespace lr::test {

// One record read back from its file.
struct Row {
  std::map<std::string, Value> f;
  bool deleted = false;
  double num(const std::string& name) const;
  std::string str(const std::string& name) const;  // trailing blanks removed
  Date date(const std::string& name) const;
};

// Closes every table (so what the procedure wrote reaches the file), reads
// the file back and closes it again.
std::vector<Row> read_back(WorkAreas& tables, const std::string& file);

}  // namespace lr::test
