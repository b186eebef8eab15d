// The scores indexes on real tables: built when missing, kept current by
// appends and changes, rebuilt when stale or foreign, and read by Perl's
// XBase in the same order as ours.

#include "db/indexes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <tuple>

#include "db/tables.h"
#include "platform/table/ntx_order.h"
#include "support/session.h"

namespace lr {
namespace {

// Fills scores tables through the session's work areas in a temporary directory, attaches an index
// to them and checks it from several sides: by walking the records in its order, by opening the
// file again, by reading its bytes and by listing it with Perl. Records appended before
// attach_index reach the index through a build, those appended afterwards through insertion in
// place, so the order of the calls decides which path a test takes. Each test closes the areas
// before it reads an index file by its path. A reopened index is handed a key source that adds
// nothing, so it has to be accepted as it stands.
Date d(int y, int m, int dd) { return *Date::from_ymd(y, m, dd); }

class LeagueIndexes : public ::testing::Test {
 protected:
  LeagueIndexes() { s.tables().set_data_directory(dir.str()); }

  // Appends a night's score records in a shuffled order: (date, team,
  // position, member) per record.
  using Row = std::tuple<Date, int, int, int>;
  // Works through whatever indexes are attached to the area at the time: with SCORESD attached
  // each set_ call on a key field has to move the record's key, without it the index on disk falls
  // behind.
  static void append_scores(WorkArea& w, const std::vector<Row>& rows) {
    for (const auto& [date, team, pos, member] : rows) {
      w.append_blank();
      w.set_date("SDATE", date);
      w.set_str("SGTYPE", "R");
      w.set_num("STNO", team);
      w.set_num("SPOSITION", pos);
      w.set_num("SBNO", member);
    }
  }
  // Makes weeks * teams * 5 rows. Positions 1 to 4 hold member team * 10 + position (team 3,
  // position 2 is member 32); the fifth row is the vacancy, position 9 with member 0. Every season
  // starts on 1 September 2026, so two seasons in one table share dates and give records with
  // equal keys. The seed changes the order of the rows, not which rows there are.
  static std::vector<Row> season(int weeks, int teams, unsigned seed) {
    std::vector<Row> rows;
    for (int wk = 0; wk < weeks; ++wk)
      for (int t = 1; t <= teams; ++t)
        for (int p = 1; p <= 5; ++p)
          rows.emplace_back(d(2026, 9, 1).plus_days(7 * wk), t, p == 5 ? 9 : p, p == 5 ? 0 : t * 10 + p);
    std::mt19937 rng(seed);
    std::shuffle(rows.begin(), rows.end(), rng);
    return rows;
  }
  // The records in the area's controlling order, as their keys.
  static std::vector<std::string> walk(WorkArea& w, const KeyDef& key) {
    // The keys are computed from the fields of each record the order leads to, not read from the
    // index, so a stale index entry shows up here as a key out of place.
    std::vector<std::string> keys;
    const KeyFn fn = key_fn(key);
    for (w.go_top(); !w.eof(); w.skip()) keys.push_back(fn(w.table()));
    return keys;
  }
  std::string path(const char* file) const { return dir.str() + "/" + file; }

  test::Session s;
  test::TempDir dir;
};

TEST_F(LeagueIndexes, ScoresIndexIsBuiltKeptAndReused) {
  CRSCDB();
  WorkArea& w = s.tables().use(kScoresFile);
  // 4 * 6 * 5 = 120 records are in the table before the index is attached; the 3 * 6 * 5 = 90
  // below come after it. Together they make the 210 the reopening further down expects.
  append_scores(w, season(4, 6, 1));
  w.set_order(attach_index(w, kScoresIndexFile, SCORESD_KEY));
  append_scores(w, season(3, 6, 2));  // kept current while attached

  std::vector<std::string> keys = walk(w, SCORESD_KEY);
  ASSERT_EQ(keys.size(), 7u * 6 * 5);
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));

  // A night's team: its members in lineup order, the vacancy last.
  ASSERT_TRUE(w.seek(key_dtoc(d(2026, 9, 8)) + key_str(3, 4, 0)));
  // The seek above gives only date and team, the first 12 of the key's 17 characters, and so stops
  // at the first record of that team's night. From there the walk goes on until either field
  // changes.
  std::vector<double> positions;
  for (; !w.eof() && w.date("SDATE") == d(2026, 9, 8) && w.num("STNO") == 3; w.skip())
    positions.push_back(w.num("SPOSITION"));
  // 8 September is the second week of both seasons, so each position comes twice.
  EXPECT_EQ(positions, (std::vector<double>{1, 1, 2, 2, 3, 3, 4, 4, 9, 9}));
  // The seasons hold dates seven days apart from 1 September; the 9th falls between two of them.
  EXPECT_FALSE(w.seek(key_dtoc(d(2026, 9, 9))));
  s.tables().close_all();

  // Opened again: trusted as it is, and still in step with the table.
  auto kept = open_or_build_index(path("SCORESD.NTX"), "SCORESD.NTX", path("SCORES.DBF"), SCORESD_KEY.key_spec(), 210,
                                  [](ntx::KeySorter&) {});
  // Accepting the file depends on its key text and on the 210 records passed as the count; reason
  // says what did not fit.
  EXPECT_FALSE(kept.rebuilt) << kept.reason;
  EXPECT_EQ(kept.order->index().check(), "");
}

// Both permanent indexes byte by byte: the header fields at their offsets,
// the key text as the league has always written it, and one leaf page with
// its offset table, items and the empty rightmost slot.
TEST_F(LeagueIndexes, PermanentIndexFilesHaveTheNtxLayout) {
  CRSCDB();
  CRTSCDB();
  WorkArea& sc = s.tables().use(kScoresFile);
  // Entered out of key order on purpose: record 3 has the earliest date and record 1 comes before
  // record 2 by position, so the leaf has to list 3, 1, 2.
  append_scores(sc, {{d(1993, 11, 2), 3, 1, 12}, {d(1993, 11, 2), 3, 9, 0}, {d(1993, 10, 26), 12, 2, 7}});
  sc.set_order(attach_index(sc, kScoresIndexFile, SCORESD_KEY));
  WorkArea& ts = s.tables().use(kTScoresFile);
  // Team 3 becomes record 1 and team 1 record 2, so key order is the reverse of record order.
  for (int team : {3, 1}) {
    ts.append_blank();
    ts.set_date("TSDATE", d(1993, 11, 2));
    ts.set_num("TSTNO", team);
  }
  ts.set_order(attach_index(ts, kTScoresIndexFile, TSCORESD_KEY));
  s.tables().close_all();

  struct Case {
    const char* file;
    const char* expression;
    // A SCORESD key is 8 + 4 + 1 + 4 = 17 characters. Each item costs key_size + 8 bytes plus a
    // 2-byte offset, and a page has one slot more than max_items: 2 + 37 * 27 = 1001 bytes fit in
    // 1024, 38 slots would not. The count is even: for 12-character keys 46 slots would fit, yet
    // the maximum is 44, not 45.
    unsigned key_size, max_items;
    std::vector<std::pair<std::string, unsigned>> items;  // in key order
  };
  const Case cases[] = {
      {"SCORESD.NTX", "DTOC(SDATE)+ STR(STNO,4,0)+ STR(SPOSITION,1,0)+ STR(SBNO,4,0)", 17, 36,
       {{"93.10.26  122   7", 3}, {"93.11.02   31  12", 1}, {"93.11.02   39   0", 2}}},
      {"TSCORESD.NTX", "DTOC(TSDATE)+ STR(TSTNO,4,0)", 12, 44, {{"93.11.02   1", 2}, {"93.11.02   3", 1}}},
  };
  // Low byte first. The casts to unsigned char keep a byte of 0x80 or more from being widened as a
  // negative number.
  const auto u16 = [](const std::string& b, size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
  };
  const auto u32 = [&](const std::string& b, size_t at) { return u16(b, at) | u16(b, at + 2) << 16; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ifstream in(path(c.file), std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(b.size() % 1024, 0u);
    ASSERT_GE(b.size(), 2048u);
    EXPECT_EQ(u16(b, 0), 6u);
    const unsigned root = u32(b, 4);
    EXPECT_EQ(u32(b, 8), 0u) << "no free pages";
    // An item is a 4-byte child page, a 4-byte record number and the key, so 25 bytes for a
    // 17-character key.
    EXPECT_EQ(u16(b, 12), c.key_size + 8);
    EXPECT_EQ(u16(b, 14), c.key_size);
    EXPECT_EQ(u16(b, 16), 0u);
    EXPECT_EQ(u16(b, 18), c.max_items);
    EXPECT_EQ(u16(b, 20), c.max_items / 2);
    EXPECT_EQ(std::string(b.data() + 22), c.expression);
    // The first byte that is not zero after the text has to be the key count that opens the page
    // at 1024. The tables hold 3 and 2 records, so that byte cannot be zero itself.
    EXPECT_EQ(b.find_first_not_of('\0', 22 + std::strlen(c.expression)), 1024u) << "zeros after the key text";

    // The root is a byte offset, not a page number. It is checked against the file's size first,
    // because the reads below index the string without a check.
    ASSERT_TRUE(root >= 1024 && root % 1024 == 0 && root + 1024 <= b.size());
    const size_t n = c.items.size();
    EXPECT_EQ(u16(b, root), n);
    // The offsets count from the start of the page and the first item follows the table: (36 + 2)
    // * 2 = 76, then 101, 126 and so on. Unused slots have their offsets too.
    for (unsigned slot = 0; slot <= c.max_items; ++slot)
      EXPECT_EQ(u16(b, root + 2 + 2 * slot), (c.max_items + 2) * 2 + slot * (c.key_size + 8)) << slot;
    // Runs one past the last key: that extra item has room for a right-hand child only, so its
    // record number must be 0.
    for (size_t i = 0; i <= n; ++i) {
      const size_t item = root + u16(b, root + 2 + 2 * i);
      EXPECT_EQ(u32(b, item), 0u) << "a leaf has no children";
      EXPECT_EQ(u32(b, item + 4), i < n ? c.items[i].second : 0u) << i;
      if (i < n) {
        EXPECT_EQ(b.substr(item + 8, c.key_size), c.items[i].first) << i;
      }
    }
  }
}

TEST_F(LeagueIndexes, StaleOrForeignIndexIsRebuilt) {
  CRSCDB();
  {
    WorkArea& w = s.tables().use(kScoresFile);
    append_scores(w, season(2, 4, 3));
    attach_index(w, kScoresIndexFile, SCORESD_KEY);
    s.tables().close_all();
  }
  {
    // Records added by a program that did not keep the index.
    WorkArea& w = s.tables().use(kScoresFile);
    // 20 records on top of the 40 indexed ones, appended with no index attached. The attach below
    // must notice, or the walk would find 40 instead of 60.
    append_scores(w, season(1, 4, 4));
    s.tables().close_all();
  }
  WorkArea& w = s.tables().use(kScoresFile);
  w.set_order(attach_index(w, kScoresIndexFile, SCORESD_KEY));
  EXPECT_EQ(walk(w, SCORESD_KEY).size(), 3u * 4 * 5);
  s.tables().close_all();

  // The team index under the scores index's name.
  CRTSCDB();
  WorkArea& t = s.tables().use(kTScoresFile);
  // Writes an index with the TSCORESD key text over SCORESD.NTX, so the next attach finds a
  // well-formed file with the wrong key.
  attach_index(t, kScoresIndexFile, TSCORESD_KEY);
  s.tables().close_all();
  WorkArea& again = s.tables().use(kScoresFile);
  again.set_order(attach_index(again, kScoresIndexFile, SCORESD_KEY));
  EXPECT_EQ(walk(again, SCORESD_KEY).size(), 3u * 4 * 5);
  s.tables().close_all();
  std::ifstream f(path("SCORESD.NTX"), std::ios::binary);
  std::string header(1024, '\0');
  f.read(header.data(), 1024);
  // One character more than the expression is compared, so that a longer text beginning the same
  // way does not pass.
  EXPECT_EQ(header.substr(22, SCORESD_KEY.expression.size() + 1),
            std::string(SCORESD_KEY.expression) + '\0');
}

// Another league's index under the same name, its table as long as ours:
// every key names one record, but not the record it belongs to here. A
// sample of records gives it away wherever the difference lies.
TEST_F(LeagueIndexes, IndexOfAnotherLeagueWithTheSameCountIsRebuilt) {
  const struct {
    const char* what;
    // An empty list stands for all 120 records.
    std::vector<uint32_t> changed;  // records whose member number differs here
  } cases[] = {
      {"every record", {}},
      {"only the first", {1}},
      {"only the last", {120}},
      {"one in the middle", {61}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    s.tables().close_all();
    CRSCDB();
    std::vector<Row> theirs = season(3, 8, 5);  // 120 records
    {
      WorkArea& w = s.tables().use(kScoresFile);
      append_scores(w, theirs);
      attach_index(w, kScoresIndexFile, SCORESD_KEY);  // their index, kept on disk
      s.tables().close_all();
    }
    {
      // Our table: the same count, other keys, written without the index.
      WorkArea& w = s.tables().use(kScoresFile);
      for (uint32_t r = 1; r <= w.rec_count(); ++r) {
        const bool change = c.changed.empty() ||
                            std::find(c.changed.begin(), c.changed.end(), r) != c.changed.end();
        if (!change) continue;
        w.go_to(r);
        // Gives 901 to 1020: still four digits, and never a number from season, whose members here
        // go no higher than 84. Each changed record therefore has a key their index does not hold.
        w.set_num("SBNO", 900 + r);
      }
      s.tables().close_all();
    }
    WorkArea& w = s.tables().use(kScoresFile);
    w.set_order(attach_index(w, kScoresIndexFile, SCORESD_KEY));
    // In the index's order every record's own key, in order: it was rebuilt.
    const std::vector<std::string> keys = walk(w, SCORESD_KEY);
    ASSERT_EQ(keys.size(), 120u);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    const KeyFn fn = key_fn(SCORESD_KEY);
    for (uint32_t r = 1; r <= 120; ++r) {
      // The key is taken while the area stands on record r, since the seek then moves it.
      w.go_to(r);
      const std::string k = fn(w.table());
      ASSERT_TRUE(w.seek(k)) << "record " << r;
    }
    s.tables().close_all();
  }
}

TEST_F(LeagueIndexes, ChangedKeyFieldMovesTheRecord) {
  CRSCDB();
  WorkArea& w = s.tables().use(kScoresFile);
  append_scores(w, {{d(2026, 9, 1), 1, 1, 11}, {d(2026, 9, 1), 2, 1, 21}, {d(2026, 9, 8), 1, 1, 11}});
  w.set_order(attach_index(w, kScoresIndexFile, SCORESD_KEY));
  w.go_to(3);
  // 25 August is earlier than the other dates, so record 3 must move from the end of the order to
  // its top.
  w.set_date("SDATE", d(2026, 8, 25));
  w.go_top();
  EXPECT_EQ(w.recno(), 3u);
  s.tables().close_all();
  auto kept = open_or_build_index(path("SCORESD.NTX"), "SCORESD.NTX", path("SCORES.DBF"), SCORESD_KEY.key_spec(), 3,
                                  [](ntx::KeySorter&) {});
  EXPECT_FALSE(kept.rebuilt) << kept.reason;
  kept.order->top();
  EXPECT_EQ(kept.order->key(), scoresd_key(d(2026, 8, 25), 1, 1, 11));
}

TEST_F(LeagueIndexes, ReportIndexOrdersByAverage) {
  CRMEMDB();
  WorkArea& w = s.tables().use(kBowlerFile);
  for (double avg : {150.25, 0.0, 212.3333, 180.04, 179.96}) {
    w.append_blank();
    fill_new_bowler(w, d(2026, 9, 1));
    w.set_num("BAVG", avg);
  }
  w.set_order(build_index(w, kReportIndexFile, *report_key("Descend(Round(BAVG,1))")));
  std::vector<uint32_t> order;
  for (w.go_top(); !w.eof(); w.skip()) order.push_back(w.recno());
  // 180.04 and 179.96 both round to 180.0, so records 4 and 5 have equal keys and come in record
  // order. The average of 0 goes last.
  EXPECT_EQ(order, (std::vector<uint32_t>{3, 4, 5, 1, 2}));
}

// Perl's XBase reads our index files; it lists (key, record) in its order.
std::string run(const std::string& cmd) {
  // Collects standard output only, which is why the callers add 2>&1. A command that ends with an
  // error gets FAILED as its first line, so its output is never empty.
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  if (::pclose(p) != 0) out = "FAILED\n" + out;
  return out;
}

bool have_perl_xbase() { return run("perl -MXBase::Index -e 1 2>&1").empty(); }

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::vector<std::string> perl_listing(const std::string& dir, const std::string& file) {
  const std::string script = dir + "/list_index.pl";
  // The stream is a temporary, closed at the end of this statement, so the script is complete on
  // disk before Perl starts.
  std::ofstream(script) << "use XBase::Index;\n"
                           "my $i = XBase::Index->new($ARGV[0], type => 'C') or die XBase::Index->errstr;\n"
                           "$i->prepare_select;\n"
                           "while (my ($k, $v) = $i->fetch) { print unpack('H*', $k), ' ', $v, \"\\n\" }\n";
  return lines(run("perl '" + script + "' '" + file + "' 2>&1"));
}

std::string our_listing(ntx::Index& ix) {
  std::ostringstream out;
  for (ix.top(); !ix.eof(); ix.skip(1)) {
    // Lower-case hex, high digit first, as Perl's unpack 'H*' prints it, so the two listings can
    // be compared as text.
    for (unsigned char c : ix.key()) out << "0123456789abcdef"[c >> 4] << "0123456789abcdef"[c & 15];
    out << ' ' << ix.recno() << '\n';
  }
  return out.str();
}

TEST_F(LeagueIndexes, PerlXBaseReadsOurIndexesInOurOrder) {
  if (!have_perl_xbase()) GTEST_SKIP() << "Perl XBase (libdbd-xbase-perl) is not installed";
  CRSCDB();
  CRTSCDB();
  {
    WorkArea& w = s.tables().use(kScoresFile);
    append_scores(w, season(20, 10, 5));
    attach_index(w, kScoresIndexFile, SCORESD_KEY);
    append_scores(w, season(16, 10, 6));  // inserted in place: splits, a root split
    WorkArea& t = s.tables().use(kTScoresFile);
    for (int wk = 0; wk < 30; ++wk)
      for (int team : {4, 1, 3, 2}) {
        t.append_blank();
        // The 30 rounds use 15 dates, so each of the 60 different keys belongs to two records.
        // Equal keys must come in the same record order in both listings.
        t.set_date("TSDATE", d(2026, 9, 1).plus_days(7 * (wk % 15)));
        t.set_num("TSTNO", team);
      }
    attach_index(t, kTScoresIndexFile, TSCORESD_KEY);
    s.tables().close_all();
  }
  for (const auto& [file, key, count] : {std::tuple{"SCORESD.NTX", &SCORESD_KEY, 36 * 10 * 5},
                                         std::tuple{"TSCORESD.NTX", &TSCORESD_KEY, 120}}) {
    SCOPED_TRACE(file);
    auto opened = open_or_build_index(path(file), file, path(file == std::string("SCORESD.NTX") ? "SCORES.DBF" : "TSCORES.DBF"), key->key_spec(), static_cast<uint64_t>(count),
                                      [](ntx::KeySorter&) {});
    ASSERT_FALSE(opened.rebuilt) << opened.reason;
    const std::vector<std::string> ours = lines(our_listing(opened.order->index()));
    // Lets go of our index before Perl opens the same file.
    opened.order.reset();
    ASSERT_EQ(ours.size(), static_cast<size_t>(count));
    const std::vector<std::string> theirs = perl_listing(dir.str(), path(file));
    ASSERT_EQ(theirs.size(), ours.size()) << (theirs.empty() ? "" : theirs[0]);
    for (size_t i = 0; i < ours.size(); ++i) ASSERT_EQ(theirs[i], ours[i]) << "entry " << i;
  }
}

}  // namespace
}  // namespace lr
