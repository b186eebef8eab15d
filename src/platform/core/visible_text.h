#pragma once
// Texts that came from a file or the host (a field name out of a table's
// header, a path from the environment) on their way to a terminal: a
// control byte in them must not act on the terminal (an Esc sequence could
// retitle the window or rewrite the screen), so it is written as a visible
// escape, \xNN.

#include <string>
#include <string_view>

namespace lr {

// For the program's screen, whose text is CP437: the bytes 0x00-0x1F and
// 0x7F as escapes, every other byte as it is.
std::string visible_on_screen(std::string_view text);

// For standard error, read by a UTF-8 (or ASCII) terminal: what is valid
// UTF-8 stays, except the control characters (C0, DEL and the C1 range
// U+0080-U+009F); those and every byte that is not part of a valid UTF-8
// character become escapes. A line feed stays when keep_newlines.
std::string visible_on_stream(std::string_view text, bool keep_newlines = false);

}  // namespace lr
