#pragma once
// A routine that reaches into another table gives the caller's selection
// back, however it ends: the scope selects an area and, when it ends,
// selects again the area that was selected when it was made (whether or not
// that one still holds a table).

#include <string_view>

#include "platform/table/workarea.h"

namespace lr {

class SelectionScope {
 public:
  // Keeps the selection only: for a routine that selects as it goes.
  SelectionScope() : previous_(work_areas().selected()) {}
  // Keeps the selection and selects `alias`.
  explicit SelectionScope(std::string_view alias) : SelectionScope() { area_ = &work_areas().select(alias); }
  ~SelectionScope() { work_areas().reselect(previous_); }
  SelectionScope(const SelectionScope&) = delete;
  SelectionScope& operator=(const SelectionScope&) = delete;

  // The area the scope selected (made with an alias only).
  WorkArea& area() { return *area_; }

 private:
  int previous_;
  WorkArea* area_ = nullptr;
};

// An action that works on one table in its index order: selects `alias`
// with its order 1 in control; when it ends, natural order is back in
// control and the caller's selection is back (as the scoring menu left
// them).
class IndexScope {
 public:
  explicit IndexScope(std::string_view alias) : selection_(alias) { area().set_order(1); }
  ~IndexScope() { area().set_order(0); }
  IndexScope(const IndexScope&) = delete;
  IndexScope& operator=(const IndexScope&) = delete;

  WorkArea& area() { return selection_.area(); }

 private:
  SelectionScope selection_;
};

}  // namespace lr
