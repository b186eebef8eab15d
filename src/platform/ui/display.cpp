/*
 * Puts static texts and values on the screen without reading them: a centred text of 20 characters
 * starts at column 30 of 80, and a value goes through its picture first.
 */
#include "platform/ui/display.h"

#include "platform/ui/picture.h"

namespace lr {

void draw_texts(const std::vector<ScreenText>& texts) {
  for (const auto& t : texts) {
    const int col = t.col == kCentred ? (Screen::kCols - static_cast<int>(t.text.size())) / 2 : t.col;
    screen().say(t.row, col, t.text);
  }
}

void display(int row, int col, const Value& v, std::string_view picture) {
  display(row, col, v, picture, screen().attr(kStandard));
}

void display(int row, int col, const Value& v, std::string_view picture, Attr a) {
  screen().put(row, col, transform(v, picture), a);
}

}  // namespace lr
