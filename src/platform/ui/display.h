#pragma once
// Text put on a screen without reading it: the static texts of a screen as
// data, and values shown through a picture (SAY with a picture).

#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/screen.h"
#include "platform/ui/value.h"

namespace lr {

// Static text of a screen, as data.
struct ScreenText {
  int row;
  int col;  // kCentred: centred in 80 columns
  std::string text;
};
inline constexpr int kCentred = -1;
void draw_texts(const std::vector<ScreenText>& texts);

// Shows a value with a picture without reading it (SAY with a picture), in
// the standard pair of the current colour unless an attribute is given.
void display(int row, int col, const Value& v, std::string_view picture = {});
void display(int row, int col, const Value& v, std::string_view picture, Attr a);

}  // namespace lr
