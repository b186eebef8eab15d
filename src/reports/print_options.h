#pragma once
// The "Set Print Options" screen: where the reports of the run are sent.

namespace lr {

// Chooses LPT1-LPT3 (after a printer check), COM1-COM2 or a report file
// (after the file-name check); Esc leaves everything as it was.
void BOWLRPSO();

}  // namespace lr
