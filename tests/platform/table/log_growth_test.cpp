// The log on a disk nearly full: it grows by a whole step of zeros only
// while the disk keeps room to spare, else by what the step needs; a
// growth that fails gives back what it took, and the step fails whole.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/core/error.h"
#include "platform/table/log.h"
#include "platform/table/redo_log.h"
#include "platform/table/transaction.h"
#include "platform/table/whole_file.h"
#include "platform/table/workarea.h"
#include "support/session.h"
#include "table_files.h"

namespace lr {
namespace {

namespace fs = std::filesystem;
using journal::kLogGrowth;

constexpr uint64_t kMB = uint64_t{1} << 20;

TEST(LogGrowth, AWholeStepOnlyWhereTheDiskKeepsAStepToSpare) {
  const struct {
    uint64_t size, end, free, to;
  } cases[] = {
      {0, 3000, 100 * kMB, kMB},          // room: the whole step
      {0, 3000, 2 * kMB, kMB},            // a step left after it
      {0, 3000, 2 * kMB - 1, 3000},       // not quite: what the record needs
      {0, 3000, 900 * 1024, 3000},        // under a step free
      {kMB, kMB + 10, 100 * kMB, 2 * kMB},
      {kMB, kMB + 10, 1500 * 1024, kMB + 10},
      {kMB, 500, 0, kMB},                 // the record fits what the log has
      {0, 3000, 0, 3000},                 // no room at all: tried, and it fails
  };
  for (const auto& c : cases)
    EXPECT_EQ(journal::log_growth_end(c.size, c.end, c.free), c.to)
        << c.size << " " << c.end << " " << c.free;
  static_assert(kLogGrowth == kMB);
}

// A file system that holds no file past `limit` bytes (the process's file
// size limit stands in for a disk that is nearly full): a step is
// committed in a child process, which reports how it ended.
class NearlyFull : public ::testing::Test {
 protected:
  NearlyFull() : areas_([] { return *Date::from_ymd(2026, 12, 22); }) {
    install_work_areas(&areas_);
    areas_.set_data_directory(dir_.str());
    const std::vector<FieldDef> fields{{"NAME", FieldType::Character, 200}};
    areas_.create_table("PEOPLE", fields);
  }
  ~NearlyFull() override {
    areas_.close_all();
    install_work_areas(nullptr);
  }

  // Appends `records` records in one step; with a limit, once the limit is
  // set. Exit status 0 when the step was committed, 1 when it failed.
  static void append(WorkAreas& areas, int records) {
    Transaction t;
    WorkArea& a = areas.use("PEOPLE");
    for (int i = 0; i < records; ++i) {
      a.append_blank();
      a.set_str("NAME", "Name " + std::to_string(i));
    }
    t.commit();
    areas.close_all();
  }

  // The steps before the limit are made, then `last` with the limit set.
  int run(const std::vector<int>& before, int last, uint64_t limit) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      try {
        for (int n : before) append(areas_, n);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit l{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &l) != 0) ::_exit(3);
        append(areas_, last);
      } catch (const Failure&) {
        ::_exit(1);
      }
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  uint64_t log_size() const {
    std::error_code ec;
    const auto n = fs::file_size(journal_path(dir_.str()), ec);
    return ec ? 0 : n;
  }
  uint32_t records() const { return test::u32(test::file_bytes(dir_.str() + "/PEOPLE.DBF"), 4); }
  size_t log_steps() const { return journal::read_log(*read_whole_file(journal_path(dir_.str()))).size(); }

  test::TempDir dir_;
  WorkAreas areas_;
};

TEST_F(NearlyFull, AFirstStepFitsWhereAWholeStepOfZerosDoesNot) {
  ASSERT_EQ(run({}, 20, 64 * 1024), 0);
  EXPECT_EQ(records(), 20u);
  EXPECT_GT(log_size(), 0u);
  EXPECT_LT(log_size(), 64u * 1024) << "grown by what the step needs";
  EXPECT_EQ(log_steps(), 1u) << "the step is on disk in the log";
}

TEST_F(NearlyFull, ALogPastItsStepGrowsByWhatTheNextStepNeeds) {
  // A first step of about 800 KB fills most of the log's first megabyte;
  // the second does not fit in it, nor does a second megabyte on the disk.
  ASSERT_EQ(run({4000}, 1500, kMB + 600 * 1024), 0);
  EXPECT_EQ(records(), 5500u);
  EXPECT_GT(log_size(), kMB);
  EXPECT_LT(log_size(), 2 * kMB);
  EXPECT_EQ(log_steps(), 2u);
}

TEST_F(NearlyFull, AStepThatDoesNotFitFailsAndLeavesTheDiskAsItWas) {
  ASSERT_EQ(run({4000}, 1500, kMB + 1000), 1);
  EXPECT_EQ(records(), 4000u) << "the step is not in the table";
  EXPECT_EQ(log_size(), kMB) << "the failed growth gave back what it took";
  EXPECT_EQ(log_steps(), 1u);
}

}  // namespace
}  // namespace lr
