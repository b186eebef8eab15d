#pragma once
// The read-only memo viewer: a text wrapped into a window, scrolled with Up,
// Down, PgUp, PgDn, Home and End, left with Esc.

#include <string>
#include <string_view>
#include <vector>

namespace lr {

// The lines of a text at the width: words are kept whole where they fit,
// CR LF (or a lone CR or LF) ends a line, a soft return (0x8D LF) and a tab
// are blanks.
std::vector<std::string> wrap_text(std::string_view text, int width);

// Shows the text in the window (rows top..bottom, columns left..right) in
// the standard pair of the colour (empty: the current one) until Esc. The
// cursor is hidden meanwhile.
void view_memo(std::string_view text, int top, int left, int bottom, int right,
               std::string_view colour = {});

}  // namespace lr
