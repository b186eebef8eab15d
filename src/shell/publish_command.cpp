#include "shell/publish_command.h"

#include "db/league_check.h"
#include "db/league_stamp.h"
#include "platform/core/error.h"
#include "platform/table/workarea.h"
#include "publish/publish.h"
#include "shell/league_command.h"

namespace lr {

int run_publish(const CommandCall& call, std::FILE* out, std::FILE* err) {
  return run_on_league(call, out, err, {}, [&](WorkAreas& areas, const std::string& dir) {
    // The refusal --check gives.
    const auto damaged = [&] {
      std::fprintf(err, "The league in %s is damaged: run  laneroll --repair %s  to mend it.\n", dir.c_str(),
                   dir.c_str());
      return kExitFailed;
    };
    // A table the start would refuse (one not as the program left it, and
    // damaged as the check judges) is no league to publish: a number that
    // does not read would be shown as 0.
    const std::vector<Finding> damage = table_damage_since(areas, LeagueStamp::read(dir));
    for (const Finding& f : damage) std::fprintf(err, "laneroll: %s\n", f.line().c_str());
    if (!damage.empty()) return damaged();
    try {
      const PublishResult r = publish_league(areas, call.operands.at(0));
      std::fprintf(out, "%s %s\n", r.changed ? "Published" : "Already up to date:", r.index.c_str());
      return kExitDone;
    } catch (const LeagueUnreadable& u) {
      std::fprintf(err, "laneroll: %s\n", u.text.c_str());
      if (u.damaged) return damaged();
      return kExitFailed;
    } catch (const PublishError& e) {
      std::fprintf(err, "laneroll: %s\n", e.what());
      return kExitFailed;
    }
  });
}

}  // namespace lr
