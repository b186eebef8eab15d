/*
 * Keeps six colour strings in one shared struct; a setter stores through put, and all accessors
 * but TRCOLOR then pass the slot through current, which sets the screen's colour.
 */
#include "kit/colours.h"

#include <utility>

#include "platform/core/run_state.h"
#include "platform/screen/screen.h"

namespace lr {
namespace {

struct Colours {
  std::string normal, title, help, shadow, menu, hot_key;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
Colours& colours() {
  static Colours c;
  return c;
}

const std::string& current(const std::string& colour) {
  screen().set_colour(colour);
  return colour;
}

const std::string& put(std::string& slot, std::string v) {
  slot = std::move(v);
  return slot;
}

const RunStateEntry kColoursEntry{"colours (NCOLOR ...)", reset_colours};

}  // namespace

std::string NCOLOR() { return current(colours().normal); }
std::string NCOLOR(std::string v) { return current(put(colours().normal, std::move(v))); }
std::string TCOLOR() { return current(colours().title); }
std::string TCOLOR(std::string v) { return current(put(colours().title, std::move(v))); }
std::string HCOLOR() { return current(colours().help); }
std::string HCOLOR(std::string v) { return current(put(colours().help, std::move(v))); }
std::string SCOLOR() { return current(colours().shadow); }
std::string SCOLOR(std::string v) { return current(put(colours().shadow, std::move(v))); }
std::string MCOLOR() { return current(colours().menu); }
std::string MCOLOR(std::string v) { return current(put(colours().menu, std::move(v))); }
std::string TRCOLOR() { return colours().hot_key; }
std::string TRCOLOR(std::string v) { return put(colours().hot_key, std::move(v)); }

void use_palette(const Palette& p) {
  NCOLOR(p.normal);
  TCOLOR(p.title);
  HCOLOR(p.help);
  SCOLOR(p.shadow);
  MCOLOR(p.menu);
  TRCOLOR(p.hot_key);
  // The calls above each switched the screen, leaving the menu colour current; this one brings the
  // normal colour back.
  NCOLOR();
}

// Empties the stored strings only; the screen's current colour stays as it is.
void reset_colours() { colours() = Colours{}; }

}  // namespace lr
