// The reading pass over a whole table against the record-by-record loop:
// the same records with the same values, whichever way the pass goes.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "memory_order.h"
#include "platform/core/error.h"
#include "platform/table/storage.h"
#include "platform/table/workarea.h"
#include "support/session.h"

namespace lr {
namespace {

using test::MemoryOrder;
using test::TempDir;

// 31 bytes a record: about 2100 records to a read-ahead window.
const std::vector<FieldDef> kLayout = {
    {"NO", FieldType::Numeric, 6},      {"NAME", FieldType::Character, 8},
    {"AVG", FieldType::Numeric, 7, 2},  {"DONE", FieldType::Logical, 1},
    {"WHEN", FieldType::Date, 8},
};

// The defaulted equality compares the numbers with ==, which takes 0 and -0 as equal; a test that
// must tell them apart needs same_bits.
struct Seen {
  uint32_t recno;
  bool deleted;
  double no, avg;
  std::string name;
  bool done;
  std::string when;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Seen& s) {
  return o << "#" << s.recno << (s.deleted ? "*" : " ") << s.no << " " << s.name << " " << s.avg
           << " " << s.done << " " << s.when;
}

// By name through the area: the checked, general reading.
Seen by_name(const WorkArea& w) {
  return {w.recno(), w.deleted(), w.num("NO"), w.num("AVG"), w.str("NAME"), w.logical("DONE"),
          w.date("WHEN").dtos()};
}

// By position through the view: the scans' reading.
Seen by_position(const RecordView& r) {
  // Field positions count from 1 in kLayout, while the braces follow the member order of Seen: AVG
  // is field 3 but comes before NAME, field 2.
  return {r.recno(), r.deleted(), r.num(1), r.num(3), r.str(2), r.logical(4), r.date(5).dtos()};
}

class ScanTest : public ::testing::Test {
 protected:
  // The date source is fixed, so nothing here depends on the day the tests run.
  ScanTest() : areas([] { return *Date::from_ymd(2026, 12, 22); }) {
    areas.set_data_directory(dir.str());
    install_work_areas(&areas);
  }
  // Runs before the members are destroyed, so the installed pointer never outlives areas.
  ~ScanTest() override { install_work_areas(nullptr); }

  // `count` records; those whose numbers are in `deleted` are marked.
  WorkArea& table(uint32_t count, const std::vector<uint32_t>& deleted = {}, const char* file = "T") {
    areas.create_table(file, kLayout);
    WorkArea& w = areas.use(file);
    // The values mix signs and blanks: record 3 gets NO -3 and no date, record 4 gets NO 4 and
    // DONE true, record 10 keeps its NO blank. The conversion to double comes before the minus,
    // since negating the unsigned n would wrap around.
    for (uint32_t n = 1; n <= count; ++n) {
      w.append_blank();
      if (n % 5 != 0) w.set_num("NO", n % 3 ? n : -double(n));  // every fifth left blank
      w.set_str("NAME", "N" + std::to_string(n));
      w.set_num("AVG", n % 2 ? n / 100.0 : -(n / 7.0));
      w.set_logical("DONE", n % 4 == 0);
      // Months stay within 1 to 12 and days within 1 to 28, so from_ymd gets a real date for each
      // n and its result can be dereferenced.
      if (n % 3) w.set_date("WHEN", *Date::from_ymd(2000 + int(n % 20), 1 + int(n % 12), 1 + int(n % 28)));
    }
    for (uint32_t n : deleted) {
      w.go_to(n);
      w.set_deleted(true);
    }
    w.go_top();
    return w;
  }
  static std::vector<Seen> loop(WorkArea& w) {
    std::vector<Seen> seen;
    for (w.go_top(); !w.eof(); w.skip()) seen.push_back(by_name(w));
    return seen;
  }
  // Collects what the pass visits, reading each record twice: by position through the view, and by
  // name through the area while the pass is still on it. Callers compare the result with loop().
  static std::vector<Seen> scan(WorkArea& w) {
    std::vector<Seen> seen;
    w.scan([&](const RecordView& r) {
      seen.push_back(by_position(r));
      EXPECT_EQ(by_name(w), seen.back()) << "the visited record is the area's current one";
    });
    EXPECT_TRUE(w.eof()) << "a pass ends at eof";
    // Eof stands one past the last physical record, whatever was hidden or filtered; for an empty
    // table that is record 1.
    EXPECT_EQ(w.recno(), w.rec_count() + 1);
    return seen;
  }

  // Declared before areas and so destroyed after it: the directory outlasts the work areas that
  // keep their files there.
  TempDir dir;
  WorkAreas areas;
};

TEST_F(ScanTest, SameRecordsAndValuesAsTheLoop) {
  struct Case {
    const char* what;
    uint32_t count;
    std::vector<uint32_t> deleted;
  };
  const std::vector<Case> cases = {
      {"empty table", 0, {}},
      {"one record", 1, {}},
      {"one deleted record", 1, {1}},
      {"every record deleted", 3, {1, 2, 3}},
      {"over several windows, deleted at the ends and around window edges",
       5000, {1, 2, 700, 2113, 2114, 2115, 2116, 4227, 4228, 4229, 4999, 5000}},
  };
  // Each case creates a table of its own, T1, T2 and so on, in the one data directory.
  int file = 0;
  for (const Case& c : cases) {
    WorkArea& w = table(c.count, c.deleted, ("T" + std::to_string(++file)).c_str());
    for (const bool hide : {true, false}) {
      areas.set_hide_deleted(hide);
      const std::vector<Seen> want = loop(w);
      EXPECT_EQ(scan(w), want) << c.what << (hide ? ", deleted hidden" : ", deleted shown");
      // Ties the loop itself to a known count, so that both readings cannot be wrong alike: the
      // last case has 12 of 5000 records deleted, which leaves 4988 when they are hidden.
      EXPECT_EQ(want.size(), hide ? c.count - c.deleted.size() : c.count) << c.what;
      // Bof together with eof means the pass found no record, as with every record deleted and
      // hidden.
      EXPECT_EQ(w.bof(), want.empty()) << c.what;
      EXPECT_EQ(scan(w), want) << c.what << ": a second pass over the same windows";
    }
    // The inner loop ends with deleted records shown; the next table is built under the hiding
    // setting again.
    areas.set_hide_deleted(true);
  }
}

TEST_F(ScanTest, SeesTheCurrentRecordsChangeBeforeItIsWritten) {
  WorkArea& w = table(3000);
  w.go_to(2500);
  w.set_num("NO", 777777);
  w.set_str("NAME", "CHANGED");
  w.set_deleted(true);
  // Nothing moves or closes the area between the change and this pass, so the pass itself has to
  // bring out the new values and the deletion mark.
  std::vector<Seen> seen = scan(w);
  ASSERT_EQ(seen.size(), 2999u) << "the record marked deleted is hidden";
  areas.set_hide_deleted(false);
  seen = scan(w);
  ASSERT_EQ(seen.size(), 3000u);
  // With deleted records shown, record n sits at index n - 1.
  EXPECT_EQ(seen[2499].no, 777777);
  EXPECT_EQ(seen[2499].name, "CHANGED ");
  EXPECT_TRUE(seen[2499].deleted);
  // Closing ends the use of w; the table is read again through a newly opened area.
  areas.close_all();
  WorkArea& again = areas.use("T");
  again.go_to(2500);
  EXPECT_EQ(again.num("NO"), 777777) << "the change was written";
}

TEST_F(ScanTest, TheCallbackCannotMoveOrChangeTheTable) {
  WorkArea& w = table(5);
  const std::vector<Seen> before = loop(w);
  struct Case {
    const char* what;
    void (*act)(WorkArea&, WorkAreas&);
  };
  const Case cases[] = {
      {"set_num", [](WorkArea& a, WorkAreas&) { a.set_num("NO", 1); }},
      {"set_deleted", [](WorkArea& a, WorkAreas&) { a.set_deleted(true); }},
      {"skip", [](WorkArea& a, WorkAreas&) { a.skip(); }},
      {"go_to", [](WorkArea& a, WorkAreas&) { a.go_to(1); }},
      {"append_blank", [](WorkArea& a, WorkAreas&) { a.append_blank(); }},
      {"zap", [](WorkArea& a, WorkAreas&) { a.zap(); }},
      {"a pass inside the pass", [](WorkArea& a, WorkAreas&) { a.scan([](const RecordView&) {}); }},
      {"close", [](WorkArea& a, WorkAreas& all) { all.close(a); }},
  };
  for (const Case& c : cases) {
    for (const bool general : {false, true}) {
      // A filter that accepts each record visits the same ones but sends the pass down its
      // filtered route, which must refuse the same calls.
      if (general) w.set_filter([](const Table&) { return true; });
      int calls = 0;
      EXPECT_THROW(w.scan([&](const RecordView&) {
                     // Acting on the third call leaves records both before and after, so a move
                     // either way would show in recno.
                     if (++calls == 3) c.act(w, areas);
                   }),
                   Failure)
          << c.what << (general ? " (filtered pass)" : "");
      EXPECT_EQ(w.recno(), 3u) << c.what << ": the pass stopped on the record it was at";
      // The filter goes before the comparison, because before was read without one. The loop also
      // has to move the area, which shows that the refused pass has released it.
      w.clear_filter();
      EXPECT_EQ(loop(w), before) << c.what << ": nothing changed";
    }
  }
  w.go_to(2);
  w.set_num("NO", 42);
  EXPECT_EQ(scan(w)[1].no, 42) << "the area works as before after a refused change";
}

TEST_F(ScanTest, IndexedFilteredAndRelatedPassesFollowTheArea) {
  WorkArea& w = table(40, {7, 8});
  // As text N10 sorts before N2, so name order differs from record order and a pass that ignored
  // the index would be noticed.
  auto name_key = [](const Table& t) { return t.str("NAME"); };
  w.set_order(w.add_order(std::make_unique<MemoryOrder>(w.collect_keys(name_key)), name_key));
  EXPECT_EQ(scan(w), loop(w)) << "in index order";
  w.set_filter([](const Table& t) { return t.logical("DONE"); });
  EXPECT_EQ(scan(w), loop(w)) << "in index order, filtered";
  w.set_order(0);
  const std::vector<Seen> filtered = loop(w);
  EXPECT_EQ(filtered.size(), 9u) << "every fourth record but the deleted 8th";
  EXPECT_EQ(scan(w), filtered) << "filtered";
  w.clear_filter();

  WorkArea& child = table(40, {}, "CHILD");
  // Parent and child run in opposite directions, record 1 to 40 and record 40 to 1, so a child
  // left where it was cannot match by chance for long.
  w.set_relation(child, [](const Table& t) { return 41 - t.recno(); });
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  // The child's position is read inside the callback: the relation must have moved it before each
  // call.
  w.scan([&](const RecordView& r) { pairs.emplace_back(r.recno(), child.recno()); });
  ASSERT_EQ(pairs.size(), 38u);
  for (const auto& [parent, related] : pairs) EXPECT_EQ(related, 41 - parent);
}

// The same double, down to the sign of a zero.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(ScanTest, NumberSlotsReadEveryShapeAsTheCheckedReading) {
  // A short field read as a word, and one too wide for a word (the general
  // reading through its slot), each holding the odd shapes another program
  // or a damaged file leaves.
  const std::vector<FieldDef> layout = {{"S", FieldType::Numeric, 3}, {"W", FieldType::Numeric, 12, 2},
                                        {"C", FieldType::Character, 2}};
  std::unique_ptr<Table> t =
      Table::create(std::make_unique<MemoryStorage>(), nullptr, layout, *Date::from_ymd(2026, 12, 22));
  // Shapes with zero bytes are given with their length, since a plain literal would end at the
  // first zero.
  const std::vector<std::pair<std::string, std::string>> shapes = {
      {"196", "      187.50"}, {" 47", "          -5"}, {"  7", "         .50"}, {"   ", "            "},
      {"  -", "           -"}, {" .5", "           ."}, {"***", "************"}, {std::string("12\0", 3), std::string("\0\0\0\0\0\0\0\0\0\0\0\0", 12)},
      {std::string("\0 7", 3), std::string("      12\0\0\0\0", 12)}, {"-12", "  -999999.99"}, {"1 2", "         1 2"}, {"1.5", "1234567890.1"},
      {"+7 ", "        +7.5"}, {"5- ", "        5.5."}, {"\xb9\xb9\xb9", "    0x1F    "},
  };
  for (const auto& [s, wide] : shapes) {
    t->append_blank();
    // Raw bytes go in as they are; set_num takes a number and could not produce these shapes.
    t->set_raw("S", s);
    t->set_raw("W", wide);
  }
  // The area takes over the table, so t is empty from here on.
  WorkArea w(areas, 99, "ODD", std::move(t));
  // One slot is looked up by name and one by position, where 2 is W.
  const NumberSlot s = w.number_slot("S"), wide = w.number_slot(2);
  size_t n = 0;
  for (w.go_top(); !w.eof(); w.skip(), ++n) {
    EXPECT_TRUE(same_bits(w.num(s), w.num("S"))) << "[" << shapes[n].first << "]";
    EXPECT_TRUE(same_bits(w.num(wide), w.num("W"))) << "[" << shapes[n].second << "]";
  }
  EXPECT_EQ(n, shapes.size());
  n = 0;
  w.scan([&](const RecordView& r) {
    EXPECT_TRUE(same_bits(r.num(s), w.num("S"))) << "[" << shapes[n].first << "] in a pass";
    EXPECT_TRUE(same_bits(r.num(wide), w.num("W"))) << "[" << shapes[n].second << "] in a pass";
    ++n;
  });
  EXPECT_EQ(n, shapes.size());
  EXPECT_THROW(w.number_slot("C"), Failure) << "a text field has no number slot";
  EXPECT_THROW(w.number_slot("NONE"), Failure);
}

TEST_F(ScanTest, TheTableIsHeldInEveryWindowOfThePass) {
  WorkArea& w = table(5000);
  uint32_t at = 0;
  EXPECT_THROW(w.scan([&](const RecordView& r) {
                 // Noted before the refused move, so it tells how far the callback got.
                 at = r.recno();
                 if (at == 4500) w.go_to(1);
               }),
               Failure);
  EXPECT_EQ(at, 4500u);
  EXPECT_EQ(w.recno(), 4500u) << "the pass stopped in its third window, on the record it was at";
  w.go_to(1);
  EXPECT_EQ(w.recno(), 1u) << "and let go of the table";
}

}  // namespace
}  // namespace lr
