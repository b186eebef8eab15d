#pragma once
// LANEROLL_PUBLISH=OUTDIR: while the program runs, the league's web site is
// written again after every step that reached the tables (a night posted,
// points, a member or team changed, the rules, a restore, a new season:
// the table store's step observer, platform/table/step_observer.h), and
// once at start. It is quiet; a failure shows one line on the error line
// and the step stands as it is.

#include <string>

#include "platform/table/step_observer.h"

namespace lr {

class PublishAfterSteps {
 public:
  // Reads LANEROLL_PUBLISH (through the DOS layer's environment); without
  // it nothing happens. The league is the work areas' data directory.
  PublishAfterSteps();
  ~PublishAfterSteps();
  PublishAfterSteps(const PublishAfterSteps&) = delete;
  PublishAfterSteps& operator=(const PublishAfterSteps&) = delete;

  // Publishes now (start-up does, so the site is there from the first run).
  void publish() const;

 private:
  std::string outdir_;
  StepObserver previous_;
};

}  // namespace lr
