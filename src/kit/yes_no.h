#pragma once
// GETYORN: the yes/no answer at the end of the error line.

namespace lr {

// A one-character Y/N field at row 23, column 79, proposing Yes. False when
// the user leaves with Esc, otherwise the answer (Enter alone is Yes).
// Callers first put the question on the instruction line.
bool GETYORN();

}  // namespace lr
