#pragma once
// Selects, when it goes out of scope, the work area that was selected when
// it was made (if that area still holds a table): the routines that reach
// into another table leave the caller's table current.

#include "platform/table/workarea.h"

namespace lr {

class SelectBack {
 public:
  SelectBack() : previous_(work_areas().selected()) {}
  ~SelectBack() {
    WorkAreas& areas = work_areas();
    if (areas.find(previous_)) areas.select(previous_);
  }
  SelectBack(const SelectBack&) = delete;
  SelectBack& operator=(const SelectBack&) = delete;

 private:
  int previous_;
};

}  // namespace lr
