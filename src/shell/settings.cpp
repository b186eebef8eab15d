/*
 * Holds the run's colours, data path and a flag in one store that lives as long as the program.
 * Each setting is a pair of overloads: without an argument it reads, with one it stores and
 * returns the new value. The store starts with empty texts and false.
 */
#include "shell/settings.h"

#include "platform/screen/screen.h"

namespace lr {
namespace {

struct Store {
  std::string ncolor, tcolor, hcolor, scolor, mcolor, trcolor, datapath;
  bool dbefoun = false;
};

Store& store() {
  static Store s;
  return s;
}

// Reading a colour through here also makes it the screen's current colour, so a bare NCOLOR() is a
// switch, not a idle call.
const std::string& current(const std::string& c) {
  screen().set_colour(c);
  return c;
}

}  // namespace

std::string NCOLOR() { return current(store().ncolor); }
std::string NCOLOR(std::string v) { return current(store().ncolor = std::move(v)); }
std::string TCOLOR() { return current(store().tcolor); }
std::string TCOLOR(std::string v) { return current(store().tcolor = std::move(v)); }
std::string HCOLOR() { return current(store().hcolor); }
std::string HCOLOR(std::string v) { return current(store().hcolor = std::move(v)); }
std::string SCOLOR() { return current(store().scolor); }
std::string SCOLOR(std::string v) { return current(store().scolor = std::move(v)); }
std::string MCOLOR() { return current(store().mcolor); }
std::string MCOLOR(std::string v) { return current(store().mcolor = std::move(v)); }
// Unlike the colours above, this one is handed out without changing the screen's current colour.
std::string TRCOLOR() { return store().trcolor; }
std::string TRCOLOR(std::string v) { return store().trcolor = std::move(v); }
std::string DATAPATH() { return store().datapath; }
std::string DATAPATH(std::string v) { return store().datapath = std::move(v); }
bool AS_DBEFOUN() { return store().dbefoun; }
bool AS_DBEFOUN(bool v) { return store().dbefoun = v; }

}  // namespace lr
