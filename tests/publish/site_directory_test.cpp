// A file of the site written again over its old copy: whatever the old and
// the new bytes have in common, and wherever they part, the new site holds
// the new bytes; only a file whose bytes are all the same is the old file.
#include "publish/site_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "support/session.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

using test::file_bytes;

ino_t inode(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Several of the pieces in which a file goes to the disk, each byte told
// from its neighbours.
std::string long_text(size_t n) {
  std::string t(n, '\0');
  for (size_t i = 0; i < n; ++i) t[i] = static_cast<char>('a' + (i * 7 + i / 1000) % 26);
  return t;
}

// A site of league.json and "f" (holding `bytes`, or not there), with f
// appended in pieces of `step` bytes as the streamed files are.
bool write_site(const fs::path& out, const std::optional<std::string>& bytes, size_t step = 100'000) {
  SiteDirectory site(out.string());
  site.write("league.json", kSiteSignature);
  if (bytes) {
    const auto f = site.open("f");
    for (size_t at = 0; at < bytes->size(); at += step) {
      f->text().append(*bytes, at, step);
      f->spill();
    }
    f->finish();
  }
  return site.commit();
}

TEST(SiteFile, WrittenAgainHoldsTheNewBytesAndIsTheOldFileOnlyWhenAllAreTheSame) {
  const std::string text = long_text(700'000);
  std::string late = text;
  late[650'000] ^= 1;  // past the pieces that came out the same
  std::string early = text;
  early[3] ^= 1;
  struct Case {
    const char* what;
    std::optional<std::string> old_bytes;
    std::string new_bytes;
  };
  const Case cases[] = {
      {"the same", text, text},
      {"a change in the first piece", text, early},
      {"a change in the last piece", text, late},
      {"cut short", text, text.substr(0, 600'000)},
      {"cut short at a piece's end", text, text.substr(0, 300'000)},
      {"longer", text.substr(0, 600'000), text},
      {"emptied", text, ""},
      {"empty both times", std::string(), ""},
      {"new", std::nullopt, text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir place;
    const fs::path out = place.path() / "site";
    write_site(out, c.old_bytes);
    const ino_t before = inode(out / "f");
    const bool changed = write_site(out, c.new_bytes);
    EXPECT_EQ(changed, c.old_bytes != c.new_bytes);
    EXPECT_TRUE(file_bytes(out / "f") == c.new_bytes) << file_bytes(out / "f").size();
    EXPECT_EQ(inode(out / "f") == before, c.old_bytes == c.new_bytes);
    EXPECT_EQ(file_bytes(out / "league.json"), kSiteSignature);
    // Only the site itself is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(place.path()), fs::directory_iterator()), 1);
  }
}

}  // namespace
}  // namespace lr
