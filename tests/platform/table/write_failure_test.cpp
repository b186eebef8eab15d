// A disk that fills up while a table is appended to, outside any
// transaction: the header never counts a record the file does not hold, so
// the table opens again afterwards.

#include <gtest/gtest.h>

#include "platform/core/error.h"
#include "platform/table/dbf.h"
#include "platform/table/file.h"
#include "support/session.h"
#include "table_files.h"

namespace lr {
namespace {

const Date kToday = *Date::from_ymd(2026, 12, 22);
const std::vector<FieldDef> kFields = {{"NAME", FieldType::Character, 30}, {"NO", FieldType::Numeric, 4}};

class FullDisk : public ::testing::Test {
 protected:
  FullDisk() {
    Table::create(path(), "T.DBF", kFields, kToday);
    auto t = Table::open(path(), "T.DBF", kToday);
    for (int i = 1; i <= 35; ++i) {
      t->append_blank();
      t->set_num("NO", i);
    }
    t->commit();
  }
  ~FullDisk() override {
    WriteFaults::reset();
    set_error_handler(nullptr);
  }
  std::string path() const { return dir_.str() + "/T.DBF"; }
  test::TempDir dir_;
};

// The error handler's Quit closes every table before the program ends:
// that flush comes while the failed write is still being reported.
TEST_F(FullDisk, QuitAfterAFailedAppendLeavesATableThatOpens) {
  for (const auto action : {WriteFaults::Action::Fail, WriteFaults::Action::FailOnward}) {
    auto t = Table::open(path(), "T.DBF", kToday);
    const std::string before = test::file_bytes(path());
    bool reported = false;
    set_error_handler([&](const Error& e) -> ErrorAction {
      reported = true;
      t->flush();  // as closing the tables on Quit does
      throw Failure(e);
    });
    t->append_blank();
    t->set_num("NO", 36);
    WriteFaults::reset();
    WriteFaults::arm(1, action);
    EXPECT_THROW(t->flush(), Failure);
    EXPECT_TRUE(reported);
    t.reset();  // the exit flush
    WriteFaults::reset();
    set_error_handler(nullptr);

    auto again = Table::open(path(), "T.DBF", kToday);
    EXPECT_EQ(again->rec_count(), 35u);
    EXPECT_EQ(test::file_bytes(path()).substr(0, 8), before.substr(0, 8)) << "the count is as it was";
  }
}

}  // namespace
}  // namespace lr
