#pragma once
// Where the report's columns and rows stand on a PDF page: 80 columns and
// the rows of the page length, in the font at the largest size that fits
// the paper inside its margins, centred across it and from the top margin
// down.

#include "platform/pdf/font.h"
#include "platform/pdf/paper.h"

namespace lr::pdf {

inline constexpr int kColumns = 80;
inline constexpr double kMargin = 36;  // half an inch on each side

// The rows a page of a report with that page length can take: the blank
// row its first line break leaves at the top, the lines up to the length,
// and the further lines the page rule lets one more detail unit run on to.
constexpr int page_rows(int page_length) { return page_length + 4; }

struct Grid {
  double font_size;  // points
  double pitch;      // from one column to the next
  double line;       // from one row to the next
  double left;       // the left edge of column 0
  double top;        // the top of row 0
  double baseline;   // below the top of a row
  double x(int col) const { return left + col * pitch; }
  double y(int row) const { return top + row * line + baseline; }
};

// The grid of `rows` rows on the paper in that font.
Grid grid_for(const Paper& paper, int rows, const Font& font);

}  // namespace lr::pdf
