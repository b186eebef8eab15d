#pragma once
// The radio-button group: a row of "( ) item" choices in a frame with a
// caption, read as one field of a form whose value is the number of the
// chosen item. Space chooses, Left and Right move the highlight, a letter
// chooses the next item that begins with it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/form.h"

namespace lr {

struct RadioGroup {
  std::string name;  // the field's name
  std::vector<std::string> items;
  int gap = 2;
  int row = 0, col = 0;
  std::string caption;
  std::string colour;  // the field's colour string
  std::function<bool()> condition;
  bool framed = true;
  bool double_frame = false;
};

// What RADIOBTNNE is given: the field and the group's look.
struct RadioButtons {
  std::string field;  // the field's name
  Binding value;
  std::function<bool()> condition{};  // while false: greyed out, value 0
  int row = 0, col = 0;
  std::optional<std::string> caption{};
  double choice = 1;  // the item chosen at the start
  std::vector<std::string> items{};
  bool unframed = false;
  bool double_frame = false;
  bool side_by_side = true;
  bool shadow = false;
  std::optional<int> gap = 3;
  std::string colour{};  // empty: the colour current now
};

// Adds the group as a field of the form being built and draws it; the field
// owns the group (its checks, reader and drawing share it), so the group
// lives exactly as long as its form. A choice outside 1..items becomes 1 and
// is written to the field; an absent gap becomes 2. While the condition is
// false the items are drawn in the enhanced pair and the value is 0. Only the
// side-by-side form without shadow is drawn; the others are refused
// (std::invalid_argument).
Field& RADIOBTNNE(RadioButtons b);

// The field's reader.
ReadExit RADIOBTNRE(const RadioGroup& group, Get& get);

// Draws the group with the given item chosen (0: none); enhanced: the items
// in the enhanced pair of the colour.
void DRAWRADIOB(const RadioGroup& group, int chosen, bool enhanced = false);
// Pre-check: false (group drawn enhanced, value 0) when its condition fails.
bool GETPREVALI(const RadioGroup& group, Get& get);
// Post-check: the field's own check, if it has one.
bool GETPOSTVAL(Get& get);

}  // namespace lr
