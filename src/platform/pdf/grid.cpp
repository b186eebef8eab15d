/*
 * Finds the largest font size at which both the columns and the rows fit inside the margins, and
 * derives the other measures from it.
 */
#include "platform/pdf/grid.h"

#include <algorithm>

namespace lr::pdf {

Grid grid_for(const Paper& paper, int rows, const Font& font) {
  const double width = paper.width - 2 * kMargin, height = paper.height - 2 * kMargin;
  // Font measures are in ems, so each quotient is a size in points. On A4 with 66 rows, an advance
  // of 0.6 and a line height of 1.2 give about 10.9 and 9.7; the smaller fits both ways. rows must
  // be above zero.
  const double size = std::min(width / (kColumns * font.advance()), height / (rows * font.line_height()));
  Grid g{};
  g.font_size = size;
  g.pitch = size * font.advance();
  g.line = size * font.line_height();
  g.left = (paper.width - kColumns * g.pitch) / 2;
  g.top = kMargin;
  g.baseline = size * font.ascent();
  return g;
}

}  // namespace lr::pdf
