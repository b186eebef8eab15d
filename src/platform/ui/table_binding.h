#pragma once
// A form field bound straight to a field of a work area's current record.

#include <string>

#include "platform/table/workarea.h"
#include "platform/ui/value.h"

namespace lr {

// The area must stay open while the form runs; the value is read and
// written on whatever record is current at the time.
inline Binding bind(WorkArea& area, std::string field) {
  return {[&area, field] { return area.get(field); }, [&area, field](const Value& v) { area.put(field, v); }};
}

}  // namespace lr
