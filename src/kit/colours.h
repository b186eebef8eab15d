#pragma once
// The program's colours: one colour string for each part of the screen,
// held for the whole run. Each accessor named after its colour returns the
// colour without an argument and stores one with it (even an empty one),
// returning the colour just stored. NCOLOR, TCOLOR, HCOLOR, SCOLOR and
// MCOLOR also make their colour the screen's current colour on every call;
// TRCOLOR does not.

#include <string>

#include "platform/screen/colour.h"

namespace lr {

std::string NCOLOR();                 // screen body, forms, messages
std::string NCOLOR(std::string v);
std::string TCOLOR();                 // title line
std::string TCOLOR(std::string v);
std::string HCOLOR();                 // help window
std::string HCOLOR(std::string v);
std::string SCOLOR();                 // box shadows
std::string SCOLOR(std::string v);
std::string MCOLOR();                 // menus, boxes, instruction line
std::string MCOLOR(std::string v);
std::string TRCOLOR();                // hot-key letters of menu items
std::string TRCOLOR(std::string v);

// Puts the palette's six colours in place and makes the normal colour
// current (start-up, from the display and the colour words).
void use_palette(const Palette& p);

// Every colour back to its value before start-up: empty (for tests).
void reset_colours();

}  // namespace lr
