#include "kit/pick_list.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/table/workarea.h"
#include "kit/notify.h"
#include "kit/screen_lines.h"
#include "kit/screen_stack.h"
#include "kit/colours.h"
#include "league/settings.h"
#include "kit/shadbox.h"

namespace lr {
namespace {

// Whether the current record is one the browse may show.
bool shows(WorkArea& a) { return !a.eof() && !(a.deleted() && work_areas().hide_deleted()); }

// The moves of the browser over a work area, over the records it shows.
BrowseSource source_of(WorkArea& a) {
  BrowseSource s;
  s.skip = [&a](long n) {
    long moved = 0;
    for (; moved < std::labs(n); ++moved) {
      if (n > 0) {
        a.skip(1);
        if (a.eof()) {
          a.skip(-1);
          break;
        }
      } else {
        const uint32_t here = a.recno();
        a.skip(-1);
        if (a.bof() || a.recno() == here) break;
      }
    }
    return moved;
  };
  s.top = [&a] { a.go_top(); };
  s.bottom = [&a] { a.go_bottom(); };
  s.empty = [&a] {
    if (shows(a)) return false;
    a.go_top();
    return a.eof();
  };
  s.position = [&a] { return static_cast<long>(a.recno()); };
  s.go = [&a](long r) { a.go_to(static_cast<uint32_t>(r)); };
  return s;
}

std::string shown_value(const WorkArea& a, const std::string& field) {
  const int pos = a.field_pos(field);
  const FieldDef& f = a.field(pos);
  switch (f.type) {
    case FieldType::Numeric: return std::string(a.table().raw(pos));
    case FieldType::Date: return a.date(pos).dtoc();
    case FieldType::Logical: return a.logical(pos) ? "T" : "F";
    default: return a.str(pos);
  }
}

// Typing the start of a name: the bar goes to the first record (in the
// list's order) whose text column starts with what was typed, letter case
// aside. The typed text grows with each character while it matches; a
// character that matches nothing with it starts it again; any other key
// clears it.
class TypeToFind {
 public:
  TypeToFind(WorkArea& area, int field) : area_(area), field_(field) {}

  // True when the key was a character, the bar moved or not.
  bool key(Key k) {
    if (field_ == 0 || !is_char(k)) {
      typed_.clear();
      return false;
    }
    const unsigned char c = char_of(k);
    if (!find(typed_ + static_cast<char>(c))) {
      typed_.clear();
      if (!find(std::string(1, static_cast<char>(c)))) return true;
    }
    typed_ += static_cast<char>(c);
    return true;
  }

 private:
  bool starts(const std::string& prefix) const {
    const std::string v = area_.str(field_);
    const std::size_t from = std::min(v.size(), v.find_first_not_of(' '));  // names may start blank
    return v.size() - from >= prefix.size() && ascii_iequal(std::string_view(v).substr(from, prefix.size()), prefix);
  }
  bool find(const std::string& prefix) {
    const uint32_t here = area_.recno();
    for (area_.go_top(); !area_.eof(); area_.skip(1))
      if (shows(area_) && starts(prefix)) return true;
    area_.go_to(here);
    return false;
  }

  WorkArea& area_;
  int field_;  // the first text column of the list's own table; 0: none
  std::string typed_;
};

}  // namespace

BrowseAction AS_DBEEXIT(BrowseMode mode, int /*column*/) {
  if (mode == BrowseMode::Empty) {
    notify(kEmptyTable);
    AS_DBEFOUN(false);
    return BrowseAction::Abort;
  }
  if (mode != BrowseMode::Exception) return BrowseAction::Continue;
  switch (keyboard().last()) {
    case Key::Esc: AS_DBEFOUN(false); return BrowseAction::Abort;
    case Key::Enter: AS_DBEFOUN(true); return BrowseAction::Select;
    default: return BrowseAction::Continue;
  }
}

bool pick_from_list(const PickList& list) {
  WorkArea& area = work_areas().current();
  Screen& s = screen();
  DP_PUSHVID();
  AS_DBEFOUN(false);
  {
    ScreenUpdate u(s);
    SHOWSCRN(list.title);
    SHADBOX(list.top, list.left, list.bottom, list.right);
    SHOWTODO(list.instruction);
  }
  s.show_cursor(true);
  MCOLOR();

  // Start on a record the list shows: the current one unless it is hidden.
  if (!shows(area)) {
    area.skip(1);
    if (area.eof()) area.go_bottom();
  }
  Browse b;
  b.top = list.top + 1;
  b.left = list.left + 1;
  b.bottom = list.bottom - 1;
  b.right = list.right - 1;
  for (const PickColumn& c : list.columns) {
    WorkArea* from = c.alias.empty() ? &area : work_areas().find(c.alias);
    if (!from) fail(Error{"browse", c.alias, "the table is not open"});
    const int pos = from->field_pos(c.field);
    if (pos == 0) fail(Error{"browse", from->alias(), "the table has no field " + c.field});
    const int width = std::max(static_cast<int>(c.heading.size()), from->field(pos).width);
    b.columns.push_back(BrowseColumn{c.heading, width, [from, f = c.field] { return shown_value(*from, f); }});
  }
  b.source = source_of(area);
  int text_field = 0;
  for (const PickColumn& c : list.columns) {
    const int pos = area.field_pos(c.field);
    if (c.alias.empty() && area.field(pos).type == FieldType::Character) {
      text_field = pos;
      break;
    }
  }
  TypeToFind finder(area, text_field);
  b.handler = [&finder](BrowseMode mode, int column) {
    if (mode == BrowseMode::Exception && finder.key(keyboard().last())) return BrowseAction::Redraw;
    if (mode != BrowseMode::Exception) finder.key(Key::None);
    return AS_DBEEXIT(mode, column);
  };
  browse(b);

  NCOLOR();
  s.show_cursor(false);
  DP_POPVIDE();
  return AS_DBEFOUN();
}

}  // namespace lr
