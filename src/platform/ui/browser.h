#pragma once
// The table browser: one row per record inside a window, a heading row, and
// a bar the user moves with the cursor keys. The browser knows nothing of
// tables: the caller supplies the moves, and a key handler decides after
// each key whether the browse goes on.

#include <functional>
#include <string>
#include <vector>

namespace lr {

enum class BrowseMode {
  Idle,       // a move was made
  HitTop,     // a move up found no record before the first
  HitBottom,  // a move down found no record after the last
  Empty,      // there is no record to show
  Exception,  // a key the browser does not handle (Enter, Esc, letters...)
};

// Redraw: go on, with the window drawn again (the handler changed a record).
enum class BrowseAction { Continue, Abort, Select, Redraw };

struct BrowseColumn {
  std::string heading{};
  int width = 0;
  std::function<std::string()> value{};  // of the current record
};

// The moves over the caller's records. skip never leaves the records: at
// the last (first) record a move down (up) moves 0.
struct BrowseSource {
  // Moves up to n records (back when n < 0); returns how many it moved
  // (either sign will do: only the count is used).
  std::function<long(long n)> skip{};
  std::function<void()> top{}, bottom{};
  std::function<bool()> empty{};        // no current record (none to show, or past the end)
  std::function<long()> position{};     // a mark of the current record...
  std::function<void(long)> go{};       // ...and the way back to it
};

// Called after each key with what happened and the current column
// (1-based); keyboard().last() is the key.
using BrowseHandler = std::function<BrowseAction(BrowseMode mode, int column)>;

struct Browse {
  int top = 0, left = 0, bottom = 0, right = 0;  // the window; headings on its first two rows
  std::vector<BrowseColumn> columns{};
  BrowseSource source{};
  BrowseHandler handler{};
  std::string colour{};  // rows standard, bar enhanced; empty: the current colour
  // The rules between the columns: under the headings, between the cells,
  // and (when given) a footing rule on the window's last row.
  std::string heading_sep = "\xC4\xC5\xC4";
  std::string column_sep = " \xB3 ";
  std::string footing_sep{};
  // The bar is the current column's cell alone, with the cursor at its
  // start (where an edit of the cell opens), instead of the whole row.
  bool cell_bar = false;
  // Keys of a browse that moves between cells: Home and Ctrl+Left the first
  // column, End and Ctrl+Right the last (every column is visible), Ctrl+Home
  // and Ctrl+End the same; Ctrl+PgUp and Ctrl+PgDn the first and last
  // record. Otherwise Home and End go to the first and last record.
  bool column_keys = false;
};

// Browses from the current record until the handler says Abort (false) or
// Select (true, with the record under the bar current).
bool browse(const Browse& b);

}  // namespace lr
