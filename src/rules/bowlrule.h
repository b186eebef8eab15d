#pragma once

namespace lr {

// The rules editor: the league's rules and the program's options, four
// pages over the one RULES record. Each field is written to the record as
// the cursor leaves it; the settings store takes a page's values only when
// the page is accepted (left by any key but Esc). The printer port is
// written to the record only when page four is accepted. Ends with the
// screen cleared and every table closed.
void BOWLRULE();

}  // namespace lr
