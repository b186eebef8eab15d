#pragma once
// Reading and writing a field of the selected area's current record by name
// or by position, whatever its type: how a change form keeps a copy of the
// record to put back, and how a browse column is edited by name.

#include "platform/table/field.h"

namespace lr {

Value FT_FVAL(FieldRef field);
void FT_FPLACE(FieldRef field, const Value& value);

}  // namespace lr
