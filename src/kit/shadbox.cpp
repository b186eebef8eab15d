/*
 * Paints a framed box and then its shadow, after checking that all four coordinates are present,
 * so a refused call changes nothing on screen.
 */
#include "kit/shadbox.h"

#include "platform/screen/screen.h"
#include "kit/keep_colour.h"
#include "kit/colours.h"

namespace lr {

namespace {
constexpr uint8_t kFullBlock = 219;
}

bool SHADBOX(std::optional<int> top, std::optional<int> left, std::optional<int> bottom,
             std::optional<int> right, std::optional<std::string> colour) {
  if (!top || !left || !bottom || !right) return false;
  const int t = *top, l = *left, b = *bottom, r = *right;
  Screen& s = screen();
  KeepColour keep;
  ScreenUpdate u(s);
  if (colour)
    s.set_colour(*colour);
  else
    MCOLOR();
  s.clear(t, l, b, r);
  s.box(t, l, b, r, s.attr(kStandard));
  SCOLOR();
  const Attr shadow = s.attr(kStandard);
  // The shadow needs room outside the box: for 5,10 to 8,30 it reaches row 9 and column 32.
  s.fill(t + 1, r + 1, b + 1, r + 2, kFullBlock, shadow);
  s.fill(b + 1, l + 1, b + 1, r + 1, kFullBlock, shadow);
  return true;
}

}  // namespace lr
