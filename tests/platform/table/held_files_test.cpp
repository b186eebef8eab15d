#include "platform/table/held_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/core/error.h"
#include "platform/table/file.h"
#include "platform/table/file_swap.h"
#include "platform/table/ntx.h"
#include "platform/table/recovery.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "support/session.h"
#include "table_files.h"

namespace lr {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

const Date kToday = *Date::from_ymd(2026, 12, 22);

const std::vector<FieldDef> kFields = {
    {"NAME", FieldType::Character, 12},
    {"NOTE", FieldType::Memo, 10},
};

const std::vector<std::string> kLeagueNames = {"PEOPLE.DBF", "PEOPLE.DBT", "PEOPLE.NTX",
                                               "EXTRA.DBF",  "EXTRA.DBT",  "LANEROLL.JNL"};

enum class Link { Symbolic, Hard };

// Another process, started on `dir` as the program starts: whether it is
// turned away.
bool second_copy_refused(const std::string& dir) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const HeldFiles other(dir, kLeagueNames);
    ::_exit(other.in_use() ? 3 : 0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << "the second copy did not end by itself";
  return WIFEXITED(status) && WEXITSTATUS(status) == 3;
}

// A directory of links to `names` in `dir`.
std::unique_ptr<TempDir> links_to(const std::string& dir, const std::vector<std::string>& names, Link how) {
  auto out = std::make_unique<TempDir>();
  for (const std::string& n : names) {
    if (how == Link::Symbolic)
      fs::create_symlink(fs::path(dir) / n, out->path() / n);
    else
      fs::create_hard_link(fs::path(dir) / n, out->path() / n);
  }
  return out;
}

class HeldFilesTest : public ::testing::Test {
 public:
  HeldFilesTest() : areas_([] { return kToday; }) {
    install_work_areas(&areas_);
    new_league();
  }
  // A table with a memo and an index, in a directory of its own.
  void new_league() {
    areas_.close_all();
    dir_ = std::make_unique<TempDir>();
    areas_.set_data_directory(dir());
    areas_.create_table("PEOPLE", kFields);
    build_index();
    WorkArea& a = areas_.use("PEOPLE");
    a.append_blank();
    a.set_str("NAME", "Amy");
    a.set_str("NOTE", "a memo");
    areas_.close_all();
  }
  ~HeldFilesTest() override {
    areas_.close_all();
    install_work_areas(nullptr);
  }
  std::string dir() const { return dir_->str(); }
  std::string path(const std::string& name) const { return dir() + "/" + name; }
  // Written whole under a temporary name and renamed over the one there.
  void build_index() {
    const ntx::ItemList none(12);
    ntx::Index::build_file(path("PEOPLE.NTX"), "PEOPLE.NTX", {"NAME", 12, 0}, none);
  }

  WorkAreas areas_;
  std::unique_ptr<TempDir> dir_;
};

// The league's files reached through a directory of links, each way a file
// of the league comes to be while the first copy runs: the second copy is
// refused until the first one ends. A file a name had before the first copy
// made the name's file again is let go of (it is no longer the league's).
TEST_F(HeldFilesTest, ASecondCopyThroughLinksIsRefusedWhateverMadeTheFile) {
  const struct {
    const char* how;
    std::function<void(HeldFilesTest&)> make;
    std::vector<std::string> made;  // the files to link to afterwards
    bool replaces;                  // made over a file the name had
  } cases[] = {
      {"there when the run started", [](HeldFilesTest&) {},
       {"PEOPLE.DBF", "PEOPLE.DBT", "PEOPLE.NTX"}, false},
      {"an index built again over the one there", [](HeldFilesTest& t) { t.build_index(); }, {"PEOPLE.NTX"}, true},
      {"a table made again over the one there",
       [](HeldFilesTest& t) { t.areas_.create_table("PEOPLE", kFields); }, {"PEOPLE.DBF", "PEOPLE.DBT"}, true},
      {"a new table", [](HeldFilesTest& t) { t.areas_.create_table("EXTRA", kFields); }, {"EXTRA.DBF", "EXTRA.DBT"},
       false},
      {"a new table made inside a step",
       [](HeldFilesTest& t) {
         Transaction txn;
         t.areas_.create_table("EXTRA", kFields);
         txn.commit();
       },
       {"EXTRA.DBF", "EXTRA.DBT", "LANEROLL.JNL"}, false},
      {"a table the start's replay makes again",
       [](HeldFilesTest& t) {
         {
           Transaction txn;
           t.areas_.create_table("EXTRA", kFields);
           txn.commit();
         }
         t.areas_.close_all();
         // Its names lost to a power cut, its step in the journal.
         fs::remove(t.path("EXTRA.DBF"));
         fs::remove(t.path("EXTRA.DBT"));
         ASSERT_TRUE(recover_journal(t.dir()).redone);
         ASSERT_TRUE(fs::exists(t.path("EXTRA.DBF")));
       },
       {"EXTRA.DBF", "EXTRA.DBT"}, false},
      {"the journal made by the first step",
       [](HeldFilesTest& t) {
         WorkArea& a = t.areas_.use("PEOPLE");
         Transaction txn;
         a.set_str("NAME", "Bob");
         txn.commit();
         t.areas_.close_all();
       },
       {"LANEROLL.JNL"}, false},
      {"a table swapped in whole",
       [](HeldFilesTest& t) {
         FileSwap swap(t.dir());
         swap.stage_copy("PEOPLE.DBF", t.path("PEOPLE.DBF"), "PEOPLE.DBF");
         swap.stage_copy("PEOPLE.DBT", t.path("PEOPLE.DBT"), "PEOPLE.DBT");
         swap.commit();
       },
       {"PEOPLE.DBF", "PEOPLE.DBT"}, true},
      {"a file renamed into place",
       [](HeldFilesTest& t) {
         fs::copy_file(t.path("PEOPLE.DBF"), t.path("PEOPLE.NEW"));
         HeldFiles::hold(t.path("PEOPLE.NEW"));
         ASSERT_EQ(disk::rename(t.path("PEOPLE.NEW"), t.path("PEOPLE.DBF")), 0);
         HeldFiles::follow();
       },
       {"PEOPLE.DBF"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    for (const Link how : {Link::Symbolic, Link::Hard}) {
      SCOPED_TRACE(how == Link::Symbolic ? "symbolic links" : "hard links");
      new_league();
      std::unique_ptr<TempDir> before;
      {
        const HeldFiles run(dir(), kLeagueNames);
        ASSERT_FALSE(run.in_use());
        if (c.replaces) before = links_to(dir(), c.made, Link::Hard);
        c.make(*this);
        areas_.close_all();
        const auto links = links_to(dir(), c.made, how);
        EXPECT_TRUE(second_copy_refused(links->str()));
        EXPECT_TRUE(second_copy_refused(dir())) << "on the same directory";
        if (before) {
          EXPECT_FALSE(second_copy_refused(before->str())) << "the file the name had is let go of";
        }
        // The run's own table store goes on using them.
        EXPECT_NO_THROW(areas_.use("PEOPLE"));
        areas_.close_all();
      }
      const auto links = links_to(dir(), c.made, how);
      EXPECT_FALSE(second_copy_refused(links->str())) << "once the first copy has ended";
    }
  }
}

TEST_F(HeldFilesTest, ARunsOwnFileIsStillOpenedOnceAtATime) {
  const HeldFiles run(dir(), kLeagueNames);
  std::optional<File> first(std::in_place, path("PEOPLE.DBF"), "PEOPLE.DBF", File::Mode::Open);
  first->lock();
  File second(path("PEOPLE.DBF"), "PEOPLE.DBF", File::Mode::Open);
  try {
    second.lock();
    ADD_FAILURE() << "a second lock of the file was given";
  } catch (const Failure& f) {
    EXPECT_NE(f.error().message.find("in use by another copy of Laneroll"), std::string::npos) << f.error().message;
  }
  first.reset();
  File third(path("PEOPLE.DBF"), "PEOPLE.DBF", File::Mode::Open);
  EXPECT_NO_THROW(third.lock()) << "free again once the first has closed";
}

}  // namespace
}  // namespace lr
