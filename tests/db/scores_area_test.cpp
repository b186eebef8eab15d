// A scores table with its index file in a work area, the way the scoring
// menu opens it: moves through the index, deleted records hidden, and
// emptied together with the index at a new season.

#include <gtest/gtest.h>

#include "db/indexes.h"
#include "db/tables.h"
#include "platform/table/ntx.h"
#include "support/session.h"

namespace lr {
namespace {

TEST(ScoresArea, IndexOrderSeekDeletedAndZap) {
  test::TempDir dir;
  test::Session s;
  s.tables().set_data_directory(dir.str());
  CRSCDB();
  WorkArea& w = s.tables().use("SCORES");
  const int order = attach_index(w, kScoresIndexFile, SCORESD_KEY);
  struct Row {
    int day, team, pos, member;
  };
  const Row rows[] = {{9, 2, 1, 21}, {2, 3, 9, 0}, {2, 3, 1, 12}, {9, 1, 2, 11}, {2, 1, 1, 13}};
  for (const Row& r : rows) {
    w.append_blank();
    w.set_date("SDATE", *Date::from_ymd(1993, 11, r.day));
    w.set_num("STNO", r.team);
    w.set_num("SPOSITION", r.pos);
    w.set_num("SBNO", r.member);
  }
  w.set_order(order);
  std::vector<uint32_t> seen;
  for (w.go_top(); !w.eof(); w.skip()) seen.push_back(w.recno());
  EXPECT_EQ(seen, (std::vector<uint32_t>{5, 3, 2, 4, 1})) << "the vacancy sorts after the members";

  EXPECT_TRUE(w.seek("93.11.02   3"));
  EXPECT_EQ(w.recno(), 3u);
  w.set_deleted(true);
  EXPECT_TRUE(w.seek("93.11.02   3"));
  EXPECT_EQ(w.recno(), 2u) << "the deleted record is passed over";
  EXPECT_FALSE(w.seek("93.11.03"));
  EXPECT_TRUE(w.eof());
  EXPECT_FALSE(w.seek("93.11.03", true));
  EXPECT_EQ(w.recno(), 4u) << "soft: the next night";

  w.zap();
  s.tables().close_all();
  auto opened = ntx::Index::open_file(dir.str() + "/SCORESD.NTX", "SCORESD.NTX", SCORESD_KEY.key_spec(),
                                      ntx::OpenOptions{0, std::nullopt});
  ASSERT_EQ(opened.status, ntx::OpenStatus::Ok) << opened.reason;
  EXPECT_EQ(opened.index->key_count(), 0u);
}

}  // namespace
}  // namespace lr
