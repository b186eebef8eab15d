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

// Adds the group as a field of the form being built, registers it under the
// field's name and draws it. A choice outside 1..items becomes 1 and is
// written to the field; an absent gap becomes 2. While the condition is
// false the items are drawn in the enhanced pair and the value is 0. Only the side-by-side form
// without shadow is drawn; the others are refused (std::invalid_argument).
// The colour is the one current now unless given.
Field& RADIOBTNNE(const std::string& field, Binding value, std::function<bool()> condition, int row,
                  int col, std::optional<std::string> caption, double choice, std::vector<std::string> items,
                  bool unframed = false, bool double_frame = false, bool side_by_side = true,
                  bool shadow = false, std::optional<int> gap = 3, std::string colour = {});

// The field's reader.
ReadExit RADIOBTNRE(Get& get);
// Empties the registry; called after each form that used a group.
void RADIOBTNKI();

// Draws the group with the given item chosen (0: none); enhanced: the items
// in the enhanced pair of the colour.
void DRAWRADIOB(const RadioGroup& group, int chosen, bool enhanced = false);
// Pre-check: false (group drawn enhanced, value 0) when its condition fails.
bool GETPREVALI(Get& get);
// Post-check: the field's own check, if it has one.
bool GETPOSTVAL(Get& get);

// The registered group of a field, or nullptr.
const RadioGroup* radio_group(const std::string& field);

}  // namespace lr
