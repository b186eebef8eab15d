/*
 * Runs work areas against real table files in a temporary directory and checks naming, movement,
 * orders, seeks, relations, copying and what reaches the disk. Most tests build a table through
 * people(), which creates the file, opens it in a new area, fills it and hands back a reference to
 * move and edit through. The fixture installs its own WorkAreas object for the length of a test,
 * because the scope classes are given only an alias. Order tests attach an in-memory order whose
 * entries can be compared directly. Expected record numbers follow from the row order handed to
 * people().
 */
#include "platform/table/workarea.h"
#include "platform/table/selection_scope.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "memory_order.h"
#include "platform/core/error.h"
#include "support/session.h"
#include "table_files.h"

namespace lr {
namespace {

using test::MemoryOrder;
using test::TempDir;

// NAME is 8 wide and str() returns the full width, so "Ann" is compared as "Ann" plus five blanks
// throughout.
const std::vector<FieldDef> kLayout = {
    {"NO", FieldType::Numeric, 4},
    {"NAME", FieldType::Character, 8},
    {"TEAM", FieldType::Numeric, 4},
};

// The key keeps the trailing blanks of the 8-character field. The same function builds the initial
// entries and is handed to add_order(), so later updates form their keys the same way.
std::string key_of(const Table& t) { return t.str("NAME"); }

class WorkAreaTest : public ::testing::Test {
 protected:
  // The date source is fixed, so results do not depend on the day of the run. Tables are created
  // and opened by bare name, so the data directory has to be set before the first one.
  WorkAreaTest() : areas([] { return *Date::from_ymd(2026, 12, 22); }) {
    areas.set_data_directory(dir.str());
    install_work_areas(&areas);
  }
  // The body runs before the members are destroyed, so the installed pointer is cleared while
  // areas still exists.
  ~WorkAreaTest() override { install_work_areas(nullptr); }

  // A table of (number, name, team) rows; numbers = record numbers.
  WorkArea& people(const std::vector<std::pair<const char*, int>>& rows, const char* file = "PEOPLE") {
    areas.create_table(file, kLayout);
    WorkArea& w = areas.use(file);
    // append_blank() moves onto the new record, so the setters below write to it and recno() gives
    // its number: the third row gets NO 3.
    for (const auto& [name, team] : rows) {
      w.append_blank();
      w.set_num("NO", w.recno());
      w.set_str("NAME", name);
      w.set_num("TEAM", team);
    }
    // The appends end on the last record; going to the top gives each test the same start. With no
    // rows the area is left at both eof and bof.
    w.go_top();
    return w;
  }
  // Record numbers met by walking forwards from the top and backwards from the bottom.
  static std::vector<uint32_t> walk(WorkArea& w) {
    std::vector<uint32_t> seen;
    for (w.go_top(); !w.eof(); w.skip()) seen.push_back(w.recno());
    std::vector<uint32_t> back;
    // Stepping back from the first record stays on it and only sets bof, so without the bof test
    // this loop would not end. The eof test covers a table with nothing visible. Inserting at the
    // front puts the numbers back in forward order.
    for (w.go_bottom(); !w.eof() && !w.bof(); w.skip(-1)) back.insert(back.begin(), w.recno());
    EXPECT_EQ(seen, back) << "backward walk disagrees";
    return seen;
  }
  // append_from must fail with `reason` in its message and add nothing.
  static void expect_append_refused(WorkArea& w, const char* source, const std::string& reason) {
    // The count is taken first so that a partly done append shows up. A try block is used instead
    // of EXPECT_THROW because the message is examined too.
    const uint32_t before = w.rec_count();
    try {
      w.append_from(source);
      ADD_FAILURE() << "appended";
    } catch (const Failure& f) {
      EXPECT_NE(std::string(f.what()).find(reason), std::string::npos) << f.what();
    }
    EXPECT_EQ(w.rec_count(), before) << "a refused append leaves the table as it was";
  }
  MemoryOrder* attach_name_order(WorkArea& w) {
    auto o = std::make_unique<MemoryOrder>(w.collect_keys(key_of));
    // The raw pointer must be taken before the move. The work area then owns the order, so the
    // pointer may be used only while that order stays attached.
    MemoryOrder* raw = o.get();
    w.set_order(w.add_order(std::move(o), key_of));
    return raw;
  }

  // Declared before areas and so destroyed after it: the directory object outlives the tables
  // opened in it.
  TempDir dir;
  WorkAreas areas;
};

TEST_F(WorkAreaTest, AliasesAreasAndSelection) {
  WorkArea& a = people({{"Ann", 1}});
  WorkArea& b = people({}, "teams.dbf");
  EXPECT_EQ(a.alias(), "PEOPLE");
  EXPECT_EQ(b.alias(), "TEAMS");
  EXPECT_EQ(a.number(), 1);
  EXPECT_EQ(b.number(), 2);
  EXPECT_EQ(areas.selected(), 2) << "a new area is selected";
  EXPECT_EQ(&areas.select("people"), &a);
  EXPECT_EQ(&areas.current(), &a);
  EXPECT_EQ(&areas.select(2), &b);
  EXPECT_THROW(areas.use("PEOPLE"), Failure) << "alias taken";
  // A different alias is given here, so the refusal can only come from the file itself being open
  // already, in whatever case its name is written.
  try {
    areas.use("people", "OTHER");
    FAIL() << "opened twice";
  } catch (const Failure& f) {
    EXPECT_EQ(f.error().message, "the table is already open as PEOPLE");
  }
  EXPECT_THROW(areas.select("NOPE"), Failure);
  // Area 2 stays open, which leaves number 1 as the free one that the next use() must pick.
  areas.close(a);
  EXPECT_EQ(areas.find("PEOPLE"), nullptr);
  EXPECT_EQ(areas.use("PEOPLE").number(), 1) << "lowest free area";
  areas.close_all();
  EXPECT_EQ(areas.find(1), nullptr);
  EXPECT_EQ(areas.find(2), nullptr);
  EXPECT_THROW(areas.current(), Failure);
}

TEST_F(WorkAreaTest, ScopesGiveTheSelectionAndOrderBackHoweverTheyEnd) {
  WorkArea& a = people({{"Bob", 1}, {"Ann", 1}});
  WorkArea& b = people({}, "TEAMS");
  attach_name_order(a);
  // The order stays attached as number 1 but gives up control, so the scope below has a visible
  // change to make and undo: 0 to 1 and back to 0.
  a.set_order(0);
  EXPECT_EQ(&areas.area("PEOPLE"), &a);
  EXPECT_EQ(areas.selected(), b.number()) << "area() leaves the selection alone";
  EXPECT_THROW(areas.area("NOPE"), Failure);
  try {
    // The scope must live inside the try block: the throw then ends it by unwinding, before the
    // checks after the handler.
    IndexScope scope("PEOPLE");
    EXPECT_EQ(&areas.current(), &a);
    EXPECT_EQ(a.order(), 1);
    scope.area().go_top();
    EXPECT_EQ(a.str("NAME"), "Ann     ");
    throw std::runtime_error("the action failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(areas.selected(), b.number());
  EXPECT_EQ(a.order(), 0) << "natural order back in control";
  // Area 2 stays selected although it no longer holds a table. The scope must therefore remember a
  // number, as there is no open area to return to.
  areas.close(b);
  {
    SelectionScope back("PEOPLE");
    EXPECT_EQ(&back.area(), &a);
  }
  EXPECT_EQ(areas.selected(), 2) << "an emptied area is the caller's selection too";
  EXPECT_THROW(areas.current(), Failure);
}

TEST_F(WorkAreaTest, NamesMatchFilesWithoutRegardToCase) {
  areas.create_table("bowler.dbf", kLayout);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "bowler.dbf")) << "created as written";
  EXPECT_EQ(areas.path_of("BOWLER"), dir.str() + "/bowler.dbf");
  EXPECT_EQ(areas.path_of("Bowler.Dbf"), dir.str() + "/bowler.dbf");
  // Nothing on disk matches, so the name comes back as it was given, without a change of case.
  EXPECT_EQ(areas.path_of("SCORESD.NTX"), dir.str() + "/SCORESD.NTX");
  EXPECT_EQ(areas.path_of("SCORESD", ".NTX"), dir.str() + "/SCORESD.NTX");
  areas.create_table("BOWLER.DBF", kLayout);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "BOWLER.DBF")) << "replaces the file it matches";
  // Two files that differ only in case now exist side by side, which needs a file system that
  // tells case apart.
  std::filesystem::copy_file(dir.path() / "bowler.dbf", dir.path() / "BOWLER.DBF");
  // An exact match wins.
  EXPECT_EQ(areas.path_of("BOWLER"), dir.str() + "/BOWLER.DBF");
  EXPECT_EQ(areas.use("bowler").alias(), "BOWLER");
  EXPECT_TRUE(areas.exists("Bowler"));
  EXPECT_FALSE(areas.exists("TEAM"));
  try {
    areas.use("TEAM");
    FAIL();
  } catch (const Failure& f) {
    // The error carries the name with the default extension added, not the bare name that was
    // passed.
    EXPECT_EQ(f.error().file, "TEAM.DBF");
  }
}

TEST_F(WorkAreaTest, DeletedRecordsAreHiddenWhileTheSwitchIsOn) {
  WorkArea& w = people({{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}, {"E", 0}});
  // The first and last records are among those marked, so going to the top and to the bottom must
  // both pass over hidden records, as well as skipping between them.
  for (uint32_t r : {1u, 3u, 5u}) {
    w.go_to(r);
    w.set_deleted(true);
  }
  EXPECT_EQ(walk(w), (std::vector<uint32_t>{2, 4}));
  w.go_to(3);
  EXPECT_TRUE(w.deleted()) << "going to a number reaches a deleted record";
  EXPECT_EQ(w.str("NAME"), "C       ");
  w.skip();
  EXPECT_EQ(w.recno(), 4u);
  areas.set_hide_deleted(false);
  EXPECT_EQ(walk(w), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
}

TEST_F(WorkAreaTest, EdgesOfTheTable) {
  WorkArea& w = people({{"A", 0}, {"B", 0}});
  w.go_top();
  w.skip(-1);
  EXPECT_TRUE(w.bof());
  EXPECT_EQ(w.recno(), 1u) << "stays on the first record";
  // Five steps from record 1 of 2 overshoot, yet the position stops one past the last record, at
  // 3.
  w.skip(5);
  EXPECT_TRUE(w.eof());
  EXPECT_EQ(w.recno(), 3u);
  w.skip(-1);
  EXPECT_EQ(w.recno(), 2u) << "back from eof to the last record";
  for (uint32_t r : {1u, 2u}) {
    w.go_to(r);
    w.set_deleted(true);
  }
  w.go_top();
  EXPECT_TRUE(w.eof());
  EXPECT_TRUE(w.bof()) << "nothing visible";
  w.go_bottom();
  EXPECT_TRUE(w.eof());

  WorkArea& e = people({}, "EMPTY");
  EXPECT_TRUE(e.eof());
  EXPECT_TRUE(e.bof());
  EXPECT_EQ(e.rec_count(), 0u);
  EXPECT_THROW(e.set_num("NO", 1), Failure) << "nothing to write to at eof";
}

TEST_F(WorkAreaTest, ChangesMadeDuringAScanStay) {
  areas.create_table("MANY", kLayout);
  WorkArea& w = areas.use("MANY");
  for (int i = 1; i <= 5000; ++i) {  // several read-ahead windows
    w.append_blank();
    w.set_num("NO", i);
  }
  // The writes fall in records that the scan is reading ahead, so a stale window must not
  // overwrite or lose them. Record 2 gets TEAM 3, and odd records keep a blank TEAM that reads as
  // 0.
  for (w.go_top(); !w.eof(); w.skip())
    if (w.recno() % 2 == 0) w.set_num("TEAM", w.num("NO") + 1);
  // Closing and reopening makes the second pass read what was stored in the file.
  areas.close_all();
  WorkArea& again = areas.use("MANY");
  uint32_t seen = 0;
  for (again.go_top(); !again.eof(); again.skip()) {
    ++seen;
    ASSERT_EQ(again.num("NO"), seen);
    ASSERT_EQ(again.num("TEAM"), seen % 2 == 0 ? seen + 1 : 0) << seen;
  }
  EXPECT_EQ(seen, 5000u);
}

TEST_F(WorkAreaTest, FilterHidesRecords) {
  WorkArea& w = people({{"A", 1}, {"B", 2}, {"C", 1}, {"D", 2}});
  w.set_filter([](const Table& t) { return t.num("TEAM") == 2; });
  EXPECT_EQ(walk(w), (std::vector<uint32_t>{2, 4}));
  w.clear_filter();
  EXPECT_EQ(walk(w), (std::vector<uint32_t>{1, 2, 3, 4}));
}

TEST_F(WorkAreaTest, ControllingOrderDrivesTheMoves) {
  WorkArea& w = people({{"Dave", 0}, {"Bob", 0}, {"Carl", 0}, {"Bob", 0}, {"Al", 0}});
  attach_name_order(w);
  EXPECT_EQ(walk(w), (std::vector<uint32_t>{5, 2, 4, 3, 1})) << "equal keys in record order";
  w.go_to(4);  // skip continues from a record reached by number
  w.skip();
  EXPECT_EQ(w.recno(), 3u);
  // Two steps back from Carl, record 3, pass the second Bob, record 4, and end on the first Bob,
  // record 2.
  w.skip(-2);
  EXPECT_EQ(w.recno(), 2u);
  w.set_order(0);
  EXPECT_EQ(walk(w), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
}

TEST_F(WorkAreaTest, SeekExactAndSoft) {
  WorkArea& w = people({{"Dave", 0}, {"Bob", 0}, {"Carl", 0}, {"Bob", 0}, {"Al", 0}});
  EXPECT_THROW(w.seek("Bob"), Failure) << "no order in control";
  attach_name_order(w);
  struct Case {
    const char* key;
    bool soft, found;
    uint32_t recno;  // 6 = eof
  };
  // In key order the records are 5, 2, 4, 3, 1. A shorter key matches as a prefix, so "Bo" finds
  // record 2. "Bz" matches nothing: an exact seek goes to eof, while a soft one stops at the next
  // higher key, Carl, and still reports not found. "Zed" has no higher key, so even a soft seek
  // ends at eof.
  const Case cases[] = {
      {"Bob", false, true, 2},  {"Bo", false, true, 2},   {"Carl    ", false, true, 3},
      {"Bz", false, false, 6},  {"Bz", true, false, 3},   {"Zed", true, false, 6},
      {"", false, true, 5},     {"A", true, true, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(w.seek(c.key, c.soft), c.found) << c.key;
    EXPECT_EQ(w.found(), c.found) << c.key;
    EXPECT_EQ(w.recno(), c.recno) << c.key;
    EXPECT_EQ(w.eof(), c.recno == 6) << c.key;
  }
  w.go_to(2);
  w.set_deleted(true);
  EXPECT_TRUE(w.seek("Bob"));
  EXPECT_EQ(w.recno(), 4u) << "a deleted match is passed over";
}

TEST_F(WorkAreaTest, OrdersFollowAppendsAndChanges) {
  WorkArea& w = people({{"Dave", 0}, {"Bob", 0}});
  MemoryOrder* o = attach_name_order(w);
  w.append_blank();
  w.set_num("NO", 3);
  w.set_str("NAME", "Carl");
  w.go_to(1);
  w.set_str("NAME", "Abe");  // key moves
  w.set_num("TEAM", 7);
  w.go_to(2);
  w.set_num("TEAM", 4);  // key stays
  // The entries are compared only after a commit, and further down only after a move; the test
  // does not ask for the order to be current while a record is still being edited.
  w.commit();
  // Dave, the last key, became Abe and must now stand first, with no entry left under the old key.
  const std::vector<MemoryOrder::Entry> want = {
      {"Abe     ", 1}, {"Bob     ", 2}, {"Carl    ", 3}};
  EXPECT_EQ(o->items(), want);
  EXPECT_EQ(walk(w), (std::vector<uint32_t>{1, 2, 3}));
  // An order attached but not in control is kept too.
  w.set_order(0);
  w.append_blank();
  w.set_str("NAME", "Aaron");
  w.go_top();
  EXPECT_EQ(o->items().front(), (MemoryOrder::Entry{"Aaron   ", 4}));
}

TEST_F(WorkAreaTest, ZapEmptiesTableAndOrders) {
  WorkArea& w = people({{"Dave", 0}, {"Bob", 0}});
  MemoryOrder* o = attach_name_order(w);
  // The order object is emptied in place and stays attached, so the raw pointer is still good and
  // the next append must add an entry to it.
  w.zap();
  EXPECT_EQ(w.rec_count(), 0u);
  EXPECT_TRUE(w.eof());
  EXPECT_TRUE(o->items().empty());
  w.append_blank();
  w.set_str("NAME", "New");
  w.go_top();
  EXPECT_EQ(w.recno(), 1u);
  EXPECT_EQ(o->items().size(), 1u);
}

TEST_F(WorkAreaTest, RelationMovesTheChildToTheRecordNumber) {
  WorkArea& team = people({{"Lions", 0}, {"Tigers", 0}, {"Bears", 0}}, "TEAM");
  // Team numbers 0 and 9 lie outside the three team records. They must send the child to eof,
  // which the loop below records as "-".
  WorkArea& member = people({{"Ann", 2}, {"Bo", 0}, {"Cy", 3}, {"Di", 9}}, "MEMBER");
  member.set_relation(team, [](const Table& t) { return static_cast<uint32_t>(t.num("TEAM")); });
  EXPECT_EQ(team.recno(), 2u) << "set_relation moves the child at once";
  std::vector<std::string> names;
  for (member.go_top(); !member.eof(); member.skip())
    names.push_back(team.eof() ? "-" : team.str("NAME"));
  EXPECT_EQ(names, (std::vector<std::string>{"Tigers  ", "-", "Bears   ", "-"}));
  member.go_to(3);
  EXPECT_EQ(team.recno(), 3u);
  member.clear_relations();
  // Ann's team is 2, so a relation still in force would have moved the child from 3 to 2.
  member.go_to(1);
  EXPECT_EQ(team.recno(), 3u);
  // Closing the child drops the relation.
  member.set_relation(team, [](const Table& t) { return static_cast<uint32_t>(t.num("TEAM")); });
  // The child is not used after this. A relation left behind would make the next move of the
  // parent act on a closed area.
  areas.close(team);
  member.go_top();
  EXPECT_EQ(member.recno(), 1u);
}

TEST_F(WorkAreaTest, CopyToAndAppendFromKeepRecordsMarksAndOrder) {
  WorkArea& w = people({{"A", 1}, {"B", 2}, {"C", 3}});
  w.go_to(2);
  w.set_deleted(true);
  // With hiding off, record 2 is copied along with its deletion mark.
  areas.set_hide_deleted(false);
  w.copy_to("OLDM$$$$");
  areas.close(w);

  // The new layout has one more field and a narrower name.
  const std::vector<FieldDef> wider = {
      {"NAME", FieldType::Character, 4},
      {"NO", FieldType::Numeric, 5, 1},
      {"TEAM", FieldType::Numeric, 4},
      {"EXTRA", FieldType::Numeric, 4},
  };
  areas.create_table("PEOPLE", wider);
  WorkArea& n = areas.use("PEOPLE");
  // Fields are paired by name, not position: NO comes first in the source and second here. EXTRA
  // has no source field and reads as 0.
  n.append_from("OLDM$$$$");
  ASSERT_EQ(n.rec_count(), 3u);
  const char* names[] = {"A   ", "B   ", "C   "};
  for (uint32_t r = 1; r <= 3; ++r) {
    n.go_to(r);
    EXPECT_EQ(n.num("NO"), r);
    EXPECT_EQ(n.str("NAME"), names[r - 1]);
    EXPECT_EQ(n.num("TEAM"), r);
    EXPECT_EQ(n.num("EXTRA"), 0);
    EXPECT_EQ(n.deleted(), r == 2) << r;
  }
  // With deleted records hidden, neither copy nor append carries them.
  areas.set_hide_deleted(true);
  n.copy_to("VISIBLE");
  n.zap();
  n.append_from("OLDM$$$$");
  EXPECT_EQ(n.rec_count(), 2u);
  WorkArea& v = areas.use("VISIBLE");
  EXPECT_EQ(v.rec_count(), 2u);
  EXPECT_EQ(v.field_count(), 4);
}

TEST_F(WorkAreaTest, AppendFromANarrowerLayoutLosesNothingSilently) {
  // The source has a 10-character name and a number 8 wide with 2 decimals;
  // the target 4 characters and 4 digits without decimals.
  const std::vector<FieldDef> wide = {{"NAME", FieldType::Character, 10},
                                      {"PINS", FieldType::Numeric, 8, 2}};
  const std::vector<FieldDef> narrow = {{"NAME", FieldType::Character, 4},
                                        {"PINS", FieldType::Numeric, 4, 0}};
  struct Case {
    const char* name;
    double pins;
    const char* refusal;  // nullptr: appended, with these values
    const char* stored_name;
    double stored_pins;
  };
  // The value is rounded before its width is checked. 9999.49 becomes 9999 and fits four digits;
  // 9999.5 would become 10000 and does not. -1000 needs a fifth place for its sign. The refusal
  // quotes the source value with its own two decimals.
  const Case cases[] = {
      {"ANN", 187.5, nullptr, "ANN ", 188},     // blanks and decimals give way
      {"ANNE", 9999.49, nullptr, "ANNE", 9999},
      {"ANNETTE", 12, "NAME holds 7 characters", "", 0},
      {"BOB", 9999.5, "PINS holds 9999.50", "", 0},
      {"BOB", -1000, "PINS holds -1000.00", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    areas.create_table("SOURCE", wide);
    WorkArea& src = areas.use("SOURCE");
    // A first record that fits comes before the one under test, so a refusal at record 2 also
    // proves that record 1 was not left in the target.
    src.append_blank();
    src.set_str("NAME", "OK");
    src.append_blank();
    src.set_str("NAME", c.name);
    src.set_num("PINS", c.pins);
    areas.close(src);
    areas.create_table("TARGET", narrow);
    WorkArea& dst = areas.use("TARGET");
    if (c.refusal) {
      expect_append_refused(dst, "SOURCE", std::string("record 2: ") + c.refusal);
    } else {
      dst.append_from("SOURCE");
      ASSERT_EQ(dst.rec_count(), 2u);
      dst.go_to(2);
      EXPECT_EQ(dst.str("NAME"), c.stored_name);
      EXPECT_EQ(dst.num("PINS"), c.stored_pins);
    }
    // Both names are created afresh in the next round, so neither table may remain open.
    areas.close_all();
  }
}

TEST_F(WorkAreaTest, AppendFromTextFieldsIntoDatesAndLogicals) {
  // Old tables kept dates and flags as text: what reads as one is carried
  // over, anything else refuses the append before a record is added.
  const std::vector<FieldDef> text = {{"WHEN", FieldType::Character, 10}, {"OK", FieldType::Character, 3}};
  const std::vector<FieldDef> typed = {{"WHEN", FieldType::Date, 8}, {"OK", FieldType::Logical, 1}};
  struct Case {
    const char* when;
    const char* ok;
    const char* refusal;  // nullptr: appended
  };
  // Text counts as a date only as eight digits, year first; the dashed form is refused. A flag
  // must be a single letter such as T, so YES is refused.
  const Case cases[] = {
      {"19931102", "T", nullptr},
      {"", "", nullptr},
      {"1993-11-02", "T", "WHEN holds 1993-11-02, which is not a date"},
      {"19931102", "YES", "OK holds YES, which is not a logical value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    areas.create_table("SOURCE", text);
    WorkArea& src = areas.use("SOURCE");
    src.append_blank();
    src.set_str("WHEN", c.when);
    src.set_str("OK", c.ok);
    areas.close(src);
    areas.create_table("TARGET", typed);
    WorkArea& dst = areas.use("TARGET");
    if (c.refusal) {
      expect_append_refused(dst, "SOURCE", std::string("record 1: ") + c.refusal);
    } else {
      dst.append_from("SOURCE");
      ASSERT_EQ(dst.rec_count(), 1u);
      dst.go_to(1);
      EXPECT_EQ(dst.date("WHEN"), Date::from_dtos(c.when));
      EXPECT_EQ(dst.logical("OK"), c.ok[0] == 'T');
    }
    areas.close_all();
  }
}

TEST_F(WorkAreaTest, MemosTravelWithCopyAndAppend) {
  const std::vector<FieldDef> layout = {{"PROC", FieldType::Character, 10},
                                        {"TEXT", FieldType::Memo, 10}};
  areas.create_table("HELP", layout);
  WorkArea& h = areas.use("HELP");
  for (const char* text : {"first text", "", "third text"}) {
    h.append_blank();
    h.set_str("TEXT", text);
  }
  h.copy_to("HELPCOPY");
  WorkArea& c = areas.use("HELPCOPY");
  // The source is open in another area at the time. The three copied records are followed by the
  // same three again, hence the modulo 3 in the check.
  c.append_from("HELP");
  ASSERT_EQ(c.rec_count(), 6u);
  const char* want[] = {"first text", "", "third text"};
  for (uint32_t r = 1; r <= 6; ++r) {
    c.go_to(r);
    EXPECT_EQ(c.str("TEXT"), want[(r - 1) % 3]) << r;
  }
  EXPECT_THROW(h.copy_to("HELPCOPY"), Failure) << "not over a table in use";
  // The number of records to read must be settled before the first is added, or the append would
  // chase its own output. Six become twelve, and record 9 repeats the third text.
  c.append_from("HELPCOPY");  // itself: doubles once, then stops
  EXPECT_EQ(c.rec_count(), 12u);
  c.go_to(9);
  EXPECT_EQ(c.str("TEXT"), "third text");
  c.zap();
  c.append_blank();
  c.set_str("TEXT", "after zap");
  // The raw field holds a block number, right-aligned in ten characters. Block 1 shows that the
  // old memo texts no longer take up room.
  EXPECT_EQ(c.table().raw("TEXT"), "         1") << "the memo file starts over";
}

TEST_F(WorkAreaTest, CopyFollowsTheControllingOrder) {
  WorkArea& w = people({{"Dave", 0}, {"Bob", 0}, {"Carl", 0}});
  attach_name_order(w);
  w.copy_to("SORTED");
  WorkArea& s = areas.use("SORTED");
  std::vector<std::string> names;
  // The copy has no order attached, so this reads it in record order and shows that the records
  // were written in key order.
  s.for_each([&](WorkArea& a) { names.push_back(a.str("NAME")); });
  EXPECT_EQ(names, (std::vector<std::string>{"Bob     ", "Carl    ", "Dave    "}));
}

TEST_F(WorkAreaTest, ChangesReachTheFileOnCommitAndClose) {
  WorkArea& w = people({{"Ann", 1}});
  w.set_num("TEAM", 5);
  w.commit();
  std::string b = test::file_bytes(dir.str() + "/PEOPLE.DBF");
  // This is NO in four characters, NAME in eight and TEAM in four, with nothing between them, as
  // the record lies in the file.
  EXPECT_NE(b.find("   1Ann        5"), std::string::npos);
  w.append_blank();
  w.set_str("NAME", "Bo");
  areas.close_all();
  b = test::file_bytes(dir.str() + "/PEOPLE.DBF");
  // In the table format the header keeps the record count in the four bytes from offset 4. No
  // commit follows the append, so closing alone must write both the record and the new count.
  EXPECT_EQ(test::u32(b, 4), 2u);
  // NO was not set on this record, so its four characters are blanks before the name.
  EXPECT_NE(b.find("    Bo      "), std::string::npos);
}

}  // namespace
}  // namespace lr
