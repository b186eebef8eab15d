/*
 * Holds a table in index order for one scope, then undoes order and selection.
 */
#include "scoring/index_scope.h"

namespace lr {

IndexScope::IndexScope(std::string_view alias)
    : selected_(work_areas().selected()), area_(work_areas().select(alias)) {
  area_.set_order(1);
}

IndexScope::~IndexScope() {
  area_.set_order(0);
  work_areas().reselect(selected_);
}

}  // namespace lr
