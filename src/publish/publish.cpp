#include "publish/publish.h"

#include "platform/core/error.h"
#include "publish/page_frame.h"
#include "publish/site_pages.h"
#include "publish/site_stream.h"
#include "publish/site_view.h"

namespace lr {
namespace {

// A failure while publishing is the caller's to tell, never an alert: the
// error handler throws for as long as this lives.
class ThrowingErrors {
 public:
  ThrowingErrors() : was_(error_handler()) {
    set_error_handler([](const Error& e) -> ErrorAction { throw Failure(e); });
  }
  ~ThrowingErrors() { set_error_handler(was_); }
  ThrowingErrors(const ThrowingErrors&) = delete;
  ThrowingErrors& operator=(const ThrowingErrors&) = delete;

 private:
  ErrorHandler was_;
};

}  // namespace

PublishResult publish_league(const WorkAreas& areas, const std::string& outdir) {
  const ThrowingErrors throwing;
  const LeagueData d = read_league(areas);
  SiteContent c(d);
  SiteDirectory site(outdir);
  site.make_folder("bowler");

  // One pass over SCORES: the two files that hold every record, and each
  // active member's nights.
  std::vector<std::vector<MemberNight>> nights(d.members.size() + 1);
  {
    ScoreFiles files(site, c);
    for_each_score(areas, [&](const ScoreRecord& s) {
      files.add(s);
      const int member = static_cast<int>(s.member);
      const SiteMember* m = d.member(member);
      if (m && m->active()) nights[static_cast<size_t>(member)].push_back(member_night(s));
    });
    for (size_t m = 1; m < nights.size(); ++m) {
      order_nights(nights[m]);
      c.has_page[m] = !nights[m].empty();
    }
    files.finish(c, nights);
  }

  site.write("index.html", index_page(c));
  site.write("averages.html", averages_page(c));
  site.write("awards.html", awards_page(c));
  site.write("standings.csv", standings_csv(c));
  site.write("averages.csv", averages_csv(c));
  for (const SiteMember& m : d.members) {
    if (!c.page_of(m.number)) continue;
    site.write(bowler_page_name(m.number), bowler_page(c, m, nights[static_cast<size_t>(m.number)]));
    std::vector<MemberNight>().swap(nights[static_cast<size_t>(m.number)]);
  }
  PublishResult r;
  r.changed = site.commit();
  r.outdir = site.path();
  r.index = site.path() + "/index.html";
  return r;
}

}  // namespace lr
