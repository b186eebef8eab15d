// Whether writing a log's commits again would change the files: told
// without reading the files whole, and the same answer as writing the
// commits into a copy of each file and comparing.

#include "platform/table/redo_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "support/session.h"

namespace lr::journal {
namespace {

namespace fs = std::filesystem;

// A commit's change written into a file's bytes, as redo() writes it.
void apply_in_memory(std::string& f, const Change& c) {
  if (c.cut && f.size() > *c.cut) f.resize(static_cast<size_t>(*c.cut));
  for (const Piece& p : c.pieces) {
    const size_t end = static_cast<size_t>(p.offset) + p.bytes.size();
    if (f.size() < end) f.resize(end, '\0');
    f.replace(static_cast<size_t>(p.offset), p.bytes.size(), p.bytes);
  }
  f.resize(static_cast<size_t>(c.length), '\0');
}

void write(const fs::path& p, const std::string& b) { std::ofstream(p, std::ios::binary | std::ios::trunc) << b; }

TEST(RedoLog, WhetherTheFilesHoldTheCommitsIsToldAsWritingThemWouldTell) {
  test::TempDir dir;
  std::mt19937 rng(5);
  auto bytes = [&](size_t n) {
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() % 3 == 0 ? 0 : 'a' + rng() % 4);  // zeros among them
    return s;
  };
  int changing = 0, holding = 0;
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    // One or two files, several commits of cuts, overlapping pieces and
    // lengths up and down.
    const std::vector<std::string> names = {"A.DBF", "B.NTX"};
    std::map<std::string, std::string> start;
    for (const std::string& n : names) {
      if (rng() % 5 == 0) continue;  // not there
      start[n] = bytes(rng() % 300);
    }
    std::vector<std::vector<Change>> commits(1 + rng() % 3);
    for (auto& commit : commits)
      for (const std::string& n : names) {
        if (rng() % 3 == 0) continue;
        Change c;
        c.path = n;
        c.made = rng() % 4 == 0;
        if (rng() % 3 == 0) c.cut = rng() % 300;
        for (int k = 0, pieces = static_cast<int>(rng() % 4); k < pieces; ++k)
          c.pieces.push_back({rng() % 320, bytes(1 + rng() % 40)});
        uint64_t end = 0;
        for (const Piece& p : c.pieces) end = std::max<uint64_t>(end, p.offset + p.bytes.size());
        c.length = rng() % 2 ? end : rng() % 360;
        if (c.length < end) c.length = end;  // a commit's pieces lie inside its length
        commit.push_back(c);
      }
    // What writing the commits into `files` leaves: a file not there stays
    // so unless made.
    std::set<std::string> touched;  // a file no commit names is not looked at
    auto written = [&](std::map<std::string, std::optional<std::string>> files) {
      for (const auto& commit : commits)
        for (const Change& c : commit) {
          touched.insert(c.path);
          auto& f = files[c.path];
          if (!f && !c.made) continue;
          if (!f) f.emplace();
          apply_in_memory(*f, c);
        }
      return files;
    };
    std::map<std::string, std::optional<std::string>> started;
    for (const std::string& n : names)
      started[n] = start.count(n) ? std::optional<std::string>(start[n]) : std::nullopt;
    // The files as found: as they started, as the commits left them, or
    // that with one byte changed or a length off.
    const int kind = static_cast<int>(rng() % 4);
    std::map<std::string, std::optional<std::string>> found = kind == 0 ? started : written(started);
    for (const std::string& n : names) {
      std::optional<std::string>& f = found[n];
      if (f && kind == 2 && !f->empty()) (*f)[rng() % f->size()] ^= 1;
      if (f && kind == 3) f->push_back('\0');
      fs::remove(dir.path() / n);
      if (f) write(dir.path() / n, *f);
    }
    const auto redone = written(found);
    bool differs = false;
    for (const std::string& n : touched) differs = differs || found[n] != redone.at(n);
    ++(differs ? changing : holding);
    EXPECT_EQ(redo_changes_files(commits, dir.str(), true), differs);
  }
  // Both answers came up often.
  EXPECT_GT(changing, 100);
  EXPECT_GT(holding, 100);
}

}  // namespace
}  // namespace lr::journal
