/*
 * Runs a menu loop around a subsystem's tables: they are opened once, each pass rebuilds the menu
 * and runs the chosen action, and leaving closes them and clears the screen.
 */
#include "kit/subsystem_menu.h"

#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/table/workarea.h"
#include "platform/ui/menu.h"
#include "kit/screen_lines.h"
#include "kit/colours.h"
#include "kit/shadbox.h"

namespace lr {
namespace {

Menu light_bar(const SubsystemMenu& m) {
  Menu menu;
  menu.colour = MCOLOR();
  menu.hot_colour = TRCOLOR();
  for (std::size_t i = 0; i < m.items.size(); ++i) {
    std::string text = m.items[i].text;
    // Equal lengths give a bar of even width; longer text is cut.
    text.resize(static_cast<std::size_t>(m.width), ' ');
    menu.items.push_back({.row = m.first_row + static_cast<int>(i), .col = m.col, .text = text,
                          .message = m.items[i].message, .hot = 0});
  }
  return menu;
}

void draw_frame(const SubsystemMenu& m) {
  SHOWSCRN(m.title);
  SHADBOX(m.top, m.left, m.bottom, m.right, MCOLOR());
  SHOWMINST();
}

}  // namespace

void run_subsystem_menu(const SubsystemMenu& m) {
  WorkAreas& areas = work_areas();
  if (m.open)
    m.open();
  else
    for (const std::string& t : m.tables) areas.use(t);
  if (!m.current.empty()) areas.select(m.current);

  const int quit = static_cast<int>(m.items.size());
  int choice = quit;
  for (;;) {
    keyboard().flush();
    Menu menu = light_bar(m);  // makes the menu colour current
    menu.frame = [&m] {
      // Leaves the normal colour current, hence the switch back to the menu colour after it.
      draw_frame(m);
      MCOLOR();
    };
    const int chosen = run_menu(menu, choice);
    // Zero is tested first, as chosen - 1 would otherwise index before the first item.
    if (chosen == 0 || !m.items[static_cast<std::size_t>(chosen - 1)].action) break;
    choice = chosen;
    SHOWINFO();
    NCOLOR();
    // An action may have selected another table, so the selection is renewed before each one.
    if (!m.current.empty()) areas.select(m.current);
    m.items[static_cast<std::size_t>(chosen - 1)].action();
  }
  areas.close_all();
  NCOLOR();
  screen().clear_all();
}

}  // namespace lr
