#include "shell/publish_after_steps.h"

#include <exception>

#include "kit/screen_lines.h"
#include "platform/core/cp437.h"
#include "platform/core/error.h"
#include "platform/dos/dos.h"
#include "platform/keys/keyboard.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "publish/publish.h"

namespace lr {

PublishAfterSteps::PublishAfterSteps() {
  outdir_ = dos().getenv("LANEROLL_PUBLISH").value_or("");
  if (outdir_.empty()) return;
  previous_ = set_step_observer([this] { behind_ = true; });
  previous_at_menu_ = set_at_menu_action([this] { publish_if_behind(); });
}

PublishAfterSteps::~PublishAfterSteps() {
  if (outdir_.empty()) return;
  set_step_observer(std::move(previous_));
  set_at_menu_action(std::move(previous_at_menu_));
}

void PublishAfterSteps::publish_if_behind() {
  if (behind_ && !Transaction::active()) publish();
}

void PublishAfterSteps::publish() {
  if (outdir_.empty()) return;
  // Told once: the next step tries again.
  behind_ = false;
  // One line: the reason first, as a long OUTDIR does not fit.
  std::string why;
  try {
    publish_league(work_areas(), outdir_);
    return;
  } catch (const PublishError& e) {
    why = e.why() + " (" + outdir_ + ")";
  } catch (const LeagueUnreadable& u) {
    why = u.text;
  } catch (const std::exception& e) {
    why = e.what();
  }
  // Shown now, and again when the program next waits for a key, over
  // whatever is drawn meanwhile (the main menu, after the start's).
  const std::string line = host_text_on_screen("Web site not written: " + why).substr(0, 80);
  SHOWERROR(line);
  keyboard().before_next_wait([line] { SHOWERROR(line); });
}

}  // namespace lr
