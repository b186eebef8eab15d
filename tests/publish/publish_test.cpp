#include "publish/publish.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "publish/site_league.h"
#include "support/session.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

TEST(Publish, Smoke) {
  test::Session s;
  test::TempDir dir;
  s.tables().set_data_directory(dir.str());
  test::write_site_league(s.tables());
  const PublishResult r = publish_league(s.tables(), (dir.path() / "site").string());
  EXPECT_TRUE(r.changed);
  if (const char* keep = std::getenv("LR_KEEP_SITE")) fs::copy(dir.path(), keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace lr
