/*
 * Draws a row of choices and reads keys for it as one numeric form field. RADIOBTNNE settles the
 * starting choice, draws it and gives the form callbacks that share one constant group. GETPREVALI
 * refuses entry while the condition fails; otherwise RADIOBTNRE keeps the choice in local
 * variables and stores it in the field when an exit key is pressed. The show callback draws from
 * the stored value.
 */
#include "kit/radio_group.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/ui/picture.h"

namespace lr {

namespace {

constexpr uint8_t kBullet = 7;

// Column of the "(" of item i (1-based).
int item_col(const RadioGroup& grp, int i) {
  // With col 10, gap 3 and items Yes and No, item 1 starts at 12, after the frame and one blank;
  // its text ends at 18, so item 2 starts at 22.
  int x = grp.col + 1;
  for (int k = 1; k <= i; ++k) {
    x += k == 1 ? 1 : grp.gap;
    if (k == i) break;
    x += 4 + static_cast<int>(grp.items[static_cast<std::size_t>(k - 1)].size());
  }
  return x;
}

// Counts the columns between the side frames, with one blank before the first item and one after
// the last: Yes and No at gap 3 need 1 + 8 + 9 = 18. A long caption can widen this, with its two
// blanks.
int inner_width(const RadioGroup& grp) {
  int sum = 1;
  for (std::size_t i = 0; i < grp.items.size(); ++i)
    sum += (i == 0 ? 1 : grp.gap) + 4 + static_cast<int>(grp.items[i].size());
  return std::max(sum, static_cast<int>(grp.caption.size()) + 2);
}

bool enabled(const RadioGroup& grp) { return !grp.condition || grp.condition(); }

// Gives 0 for a value that is no number or lies outside 1 to n; a fraction is dropped, so 2.7 of 3
// counts as 2.
int chosen_of(Get& g, int n) {
  const Value v = g.value();
  if (type_of(v) != ValueType::Number) return 0;
  const double c = as_number(v);
  return c >= 1 && c <= n ? static_cast<int>(c) : 0;
}

}  // namespace

void DRAWRADIOB(const RadioGroup& grp, int chosen, bool enhanced) {
  Screen& s = screen();
  const ColourSpec pairs = parse_colour(grp.colour);
  const Attr normal = pairs[kStandard];
  const Attr items = enhanced ? pairs[kEnhanced] : normal;
  ScreenUpdate u(s);
  const int right = grp.col + inner_width(grp) + 1;
  if (grp.framed) {
    s.fill(grp.row, grp.col, grp.row + 2, right, ' ', normal);
    if (grp.double_frame) {
      s.fill(grp.row, grp.col + 1, grp.row, right - 1, 205, normal);
      s.fill(grp.row + 2, grp.col + 1, grp.row + 2, right - 1, 205, normal);
      s.fill(grp.row + 1, grp.col, grp.row + 1, grp.col, 186, normal);
      s.fill(grp.row + 1, right, grp.row + 1, right, 186, normal);
      s.put(grp.row, grp.col, "\xC9", normal);
      s.put(grp.row, right, "\xBB", normal);
      s.put(grp.row + 2, grp.col, "\xC8", normal);
      s.put(grp.row + 2, right, "\xBC", normal);
    } else {
      s.box(grp.row, grp.col, grp.row + 2, right, normal);
    }
    s.put(grp.row, grp.col + 1, " " + grp.caption + " ", normal);  // blanks even without a caption
  }
  const int n = static_cast<int>(grp.items.size());
  for (int i = 1; i <= n; ++i) {
    const int x = item_col(grp, i);
    std::string t = "( ) " + grp.items[static_cast<std::size_t>(i - 1)];
    if (i == chosen) t[1] = static_cast<char>(kBullet);
    // The chosen item is lit: without colours it stands in reverse video.
    s.put(grp.row + 1, x, t, items, i == chosen && !enhanced);
  }
}

Field& RADIOBTNNE(RadioButtons b) {
  const std::string& field = b.field;
  if (!b.side_by_side || b.shadow)
    throw std::invalid_argument("radio group " + field + ": only side by side without shadow is drawn");
  if (b.items.empty()) throw std::invalid_argument("radio group " + field + " has no items");
  auto grp = std::make_shared<RadioGroup>();
  grp->name = field;
  grp->items = std::move(b.items);
  grp->gap = b.gap.value_or(2);
  grp->row = b.row;
  grp->col = b.col;
  grp->caption = b.caption.value_or("");
  // Fixes the colour now, so later redraws do not depend on the one current then.
  grp->colour = b.colour.empty() ? screen().colour() : b.colour;
  grp->condition = std::move(b.condition);
  grp->framed = !b.unframed;
  grp->double_frame = b.double_frame;
  const int n = static_cast<int>(grp->items.size());
  // A group whose condition fails stands greyed out with nothing chosen from
  // the start, not only once the cursor reaches it.
  const bool off = !enabled(*grp);
  // With three items, a choice of 2.9 starts at 2, while 0 or 3.5 starts at 1.
  const int start = off ? 0 : b.choice >= 1 && b.choice <= n ? static_cast<int>(b.choice) : 1;
  // Must come before b.value is moved into the field.
  b.value.set(Value(static_cast<double>(start)));
  DRAWRADIOB(*grp, start, off);

  std::shared_ptr<const RadioGroup> group = std::move(grp);
  return building_form().add({
      .row = b.row,
      .col = b.col,
      .name = field,
      .bind = std::move(b.value),
      .picture = "9",
      .when = [group](Get& g) { return GETPREVALI(*group, g); },
      .reader = [group](Get& g) { return RADIOBTNRE(*group, g); },
      .show = [group](Get& g, bool) {
        DRAWRADIOB(*group, chosen_of(g, static_cast<int>(group->items.size())), !enabled(*group));
      },
  });
}

bool GETPREVALI(const RadioGroup& grp, Get& g) {
  if (enabled(grp)) return true;
  // The stored 0 makes the reader begin at item 1 if the group is enabled again.
  g.set_value(Value(0.0));
  DRAWRADIOB(grp, 0, true);
  return false;
}

bool GETPOSTVAL(Get& g) { return !g.field().check || g.field().check(g); }

// Tracks two positions: chosen carries the bullet, while lit only places the cursor, so Left and
// Right alone change nothing that is stored. Esc returns before the store and drops choices made
// since the last one.
ReadExit RADIOBTNRE(const RadioGroup& grp, Get& g) {
  const int n = static_cast<int>(grp.items.size());
  int chosen = chosen_of(g, n);
  if (chosen == 0) chosen = 1;
  int lit = chosen;
  DRAWRADIOB(grp, chosen);
  for (;;) {
    screen().set_cursor(grp.row + 1, item_col(grp, lit) + 1);
    const Key k = keyboard().wait();
    if (g.hot_key(k)) continue;
    std::optional<ReadExit> exit;
    const int was_chosen = chosen, was_lit = lit;
    switch (k) {
      case Key::Esc: return ReadExit::Escape;
      case Key::Enter: exit = ReadExit::Enter; break;
      case Key::Left: lit = lit == 1 ? n : lit - 1; break;
      case Key::Right: lit = lit == n ? 1 : lit + 1; break;
      case Key::Up:
      case Key::ShiftTab: exit = ReadExit::Up; break;
      case Key::Down:
      case Key::Tab: exit = ReadExit::Down; break;
      case Key::PgUp:
      case Key::PgDn:
      case Key::CtrlW: exit = ReadExit::Write; break;  // Ctrl-W accepts, as in every field
      default:
        if (k == key_of(' ')) {
          // On the chosen item, Space moves on to the next one, wrapping from the last to the
          // first; elsewhere it chooses the item under the cursor.
          if (lit != chosen)
            chosen = lit;
          else
            lit = chosen = chosen == n ? 1 : chosen + 1;
        } else if (is_char(k) && cp437_is_letter(char_of(k))) {
          const unsigned char c = cp437_upper(char_of(k));
          // Starts after the chosen item, not the highlighted one, and leaves the chosen one out:
          // with n 4 and chosen 3 it tries 4, 1, 2.
          for (int step = 1; step < n; ++step) {
            const int i = (chosen - 1 + step) % n + 1;
            const std::string& t = grp.items[static_cast<std::size_t>(i - 1)];
            if (!t.empty() && cp437_upper(static_cast<unsigned char>(t[0])) == c) {
              lit = chosen = i;
              break;
            }
          }
        }
        break;
    }
    if (chosen != was_chosen || lit != was_lit) DRAWRADIOB(grp, chosen);
    if (!exit) continue;
    g.exit_on(k == Key::CtrlW ? Key::PgDn : k);
    // Stored before the check, which is handed the field; a refusal keeps the user in the loop
    // with the new value already in place.
    g.set_value(Value(static_cast<double>(chosen)));
    if (!GETPOSTVAL(g)) continue;
    return *exit;
  }
}

}  // namespace lr
