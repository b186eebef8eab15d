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

enum class BrowseAction { Continue, Abort, Select };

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
};

// Browses from the current record until the handler says Abort (false) or
// Select (true, with the record under the bar current).
bool browse(const Browse& b);

}  // namespace lr
