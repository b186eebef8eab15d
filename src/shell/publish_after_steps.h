#pragma once
// LANEROLL_PUBLISH=OUTDIR: while the program runs, the league's web site is
// written again after the steps that reached the tables (a night posted,
// points, a member or team changed, the rules, a restore, a new season:
// the table store's step observer, platform/table/step_observer.h), and
// once at start. A step only notes that the site is behind; the site is
// written when the user is next back at a menu (platform/ui/menu.h), so
// the step itself costs no more than it does without the site, and a
// night of teams posted one after the other is written once. It is quiet;
// a failure shows one line on the error line and the steps stand as they
// are. Steps not yet written when the program is stopped are written at
// the next start.

#include <string>

#include "platform/table/step_observer.h"
#include "platform/ui/menu.h"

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
  void publish();
  // Publishes when a step came since the last time and none is under way
  // (a menu shown inside an open transaction waits for its end).
  void publish_if_behind();

 private:
  std::string outdir_;
  bool behind_ = false;
  StepObserver previous_;
  AtMenuAction previous_at_menu_;
};

}  // namespace lr
