#include "shell/publish_command.h"

#include "platform/core/error.h"
#include "platform/table/workarea.h"
#include "publish/publish.h"
#include "shell/league_command.h"

namespace lr {

int run_publish(const CommandCall& call, std::FILE* out, std::FILE* err) {
  return run_on_league(call, out, err, {}, [&](WorkAreas& areas, const std::string& dir) {
    try {
      const PublishResult r = publish_league(areas, call.operands.at(0));
      std::fprintf(out, "%s %s\n", r.changed ? "Published" : "Already up to date:", r.index.c_str());
      return kExitDone;
    } catch (const LeagueUnreadable& u) {
      std::fprintf(err, "laneroll: %s\n", u.text.c_str());
      // The refusal --check gives.
      if (u.damaged)
        std::fprintf(err, "The league in %s is damaged: run  laneroll --repair %s  to mend it.\n", dir.c_str(),
                     dir.c_str());
      return kExitFailed;
    } catch (const PublishError& e) {
      std::fprintf(err, "laneroll: %s\n", e.what());
      return kExitFailed;
    }
  });
}

}  // namespace lr
