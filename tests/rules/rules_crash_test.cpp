// Saving the rules cut off at each disk operation, by a crash, a power cut
// or a failing disk: RULES.DBF is the old record or the new one, byte for
// byte, and the new one once the save has returned.

#include <gtest/gtest.h>

#include "db/tables.h"
#include "platform/core/error.h"
#include "platform/table/file.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "rules/bowlrule.h"
#include "support/crash_points.h"
#include "support/session.h"

namespace lr {
namespace {

TEST(RulesSave, StoppedAtAnyDiskOperationLeavesTheOldRulesOrTheNew) {
  test::Session s;
  test::ScratchDir dir;
  s.tables().set_data_directory(dir.str());
  CRRULEDB();
  {
    WorkArea& r = s.tables().use(kRulesFile);
    r.append_blank();
    fill_new_rules(r);
    r.commit();
    s.tables().close_all();
  }
  const test::Files before = test::snapshot(dir.str());
  auto save = [&] {
    while (s.keys().left() > 0) s.keys().read(-1);
    s.keys().type("Tuesday Mixed");
    s.keys().push(Key::Enter);
    s.keys().type("80");
    s.keys().push(Key::Enter);
    s.keys().type("210");
    s.keys().push({Key::PgDn, Key::Esc, Key::Esc, Key::Esc});
    BOWLRULE();
  };
  const uint64_t writes = test::count_writes(save);
  const test::Files after = test::snapshot(dir.str());
  ASSERT_NE(before, after);
  EXPECT_EQ(test::each_stop_leaves_before_or_after(dir.str(), before, after, writes, save), "");
  for (uint64_t n = 1; n <= writes; ++n) {
    SCOPED_TRACE("failed at disk operation " + std::to_string(n) + " of " + std::to_string(writes));
    test::restore_files(dir.str(), before);
    WriteFaults::arm(n, WriteFaults::Action::Fail);
    try {
      save();
    } catch (const Failure&) {
    }
    WriteFaults::reset();
    try {
      s.tables().close_all();
    } catch (const Failure&) {
    }
    const test::Files failed = test::snapshot(dir.str());
    EXPECT_EQ(failed == after ? "" : test::difference(before, failed), "");
  }
}

}  // namespace
}  // namespace lr
