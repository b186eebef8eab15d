#pragma once
// A scoring action works on one table in its index order and gives the
// tables back as the scoring menu left them: the caller's table selected
// and the natural order in control.

#include <string_view>

#include "platform/table/workarea.h"

namespace lr {

class IndexScope {
 public:
  // Selects `alias` with its order 1 in control.
  explicit IndexScope(std::string_view alias);
  ~IndexScope();
  IndexScope(const IndexScope&) = delete;
  IndexScope& operator=(const IndexScope&) = delete;

  WorkArea& area() { return area_; }

 private:
  int selected_;  // taken before the area is selected
  WorkArea& area_;
};

}  // namespace lr
