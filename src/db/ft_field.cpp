/*
 * Both calls act on whichever area is selected when they run.
 */
#include "db/ft_field.h"

#include "platform/table/workarea.h"

namespace lr {

Value FT_FVAL(FieldRef field) { return work_areas().current().get(field); }

void FT_FPLACE(FieldRef field, const Value& value) { work_areas().current().put(field, value); }

}  // namespace lr
