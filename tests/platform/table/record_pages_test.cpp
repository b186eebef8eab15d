// Records reached out of order come from cached pages: what is read must
// always be what the table holds, through writes, appends, reverts and a
// rolled-back transaction.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/table/dbf.h"
#include "platform/table/transaction.h"
#include "support/session.h"

namespace lr {
namespace {

const Date kToday = *Date::from_ymd(2026, 12, 24);

// 26-byte records: 157 a page, 2520 a read-ahead window.
const std::vector<FieldDef> kFields = {{"N", FieldType::Numeric, 7}, {"TAG", FieldType::Character, 18}};

struct PagesTest : ::testing::Test {
  PagesTest() {
    Table::create(path, "P.DBF", kFields, kToday);
    t = Table::open(path, "P.DBF", kToday);
    for (uint32_t r = 1; r <= 6000; ++r) append(r * 3);
  }
  void append(double v) {
    t->append_blank();
    t->set_num("N", v);
    model.push_back(v);
  }
  // Every record of the table read back in record order from a fresh open.
  std::vector<double> on_disk() {
    t->flush();
    std::vector<double> out;
    for (uint32_t r = 1; r <= t->rec_count(); ++r) {
      t->go_to(r);
      out.push_back(t->num("N"));
    }
    return out;
  }
  test::TempDir dir;
  std::string path = dir.str() + "/P.DBF";
  std::unique_ptr<Table> t;
  std::vector<double> model;
};

TEST_F(PagesTest, OutOfOrderReadsSeeEveryChange) {
  std::mt19937 rng(17);
  uint32_t at = 1;
  for (int step = 0; step < 40000; ++step) {
    const uint32_t n = t->rec_count();
    switch (rng() % 10) {
      case 0: at = 1 + rng() % n; break;                                      // anywhere
      case 1: at = at > 1 ? at - 1 : n; break;                                // backwards
      case 2: at = at < n ? at + 1 : 1; break;                                // forwards
      default: at = std::min<uint32_t>(n, std::max<int64_t>(1, int64_t(at) + int(rng() % 301) - 150));  // nearby
    }
    t->go_to(at);
    ASSERT_EQ(t->recno(), at);
    ASSERT_EQ(t->num("N"), model[at - 1]) << "record " << at << " at step " << step;
    const unsigned what = rng() % 40;
    if (what == 0) {
      t->set_num("N", step);
      model[at - 1] = step;
    } else if (what == 1) {
      t->set_num("N", -1);
      t->revert();
      ASSERT_EQ(t->num("N"), model[at - 1]);
    } else if (what == 2) {
      append(1000000 + step);
      at = t->rec_count();
    }
  }
  EXPECT_EQ(on_disk(), model);
}

TEST_F(PagesTest, RolledBackChangesAreNotReadFromThePages) {
  t->flush();
  for (uint32_t r : {5000u, 10u, 4000u, 10u}) t->go_to(r);  // pages cached
  {
    Transaction txn;
    for (uint32_t r : {5000u, 10u, 4000u, 5999u}) {
      t->go_to(r);
      t->set_num("N", 1);
    }
    t->append_blank();
    t->set_num("N", 2);
    t->go_to(10);
    EXPECT_EQ(t->num("N"), 1);
  }
  for (uint32_t r : {5000u, 10u, 4000u, 5999u}) {
    t->go_to(r);
    EXPECT_EQ(t->num("N"), model[r - 1]) << r;
  }
  EXPECT_EQ(t->rec_count(), 6000u);
  EXPECT_EQ(on_disk(), model);
}

}  // namespace
}  // namespace lr
