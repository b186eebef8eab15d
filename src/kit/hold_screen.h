#pragma once
// HOLDSCRN: the hidden last stop of a form.

namespace lr {

// Adds to the form being built (the innermost FormBuilder) a one-character
// field holding a blank at row 23, column 79, drawn invisibly, that accepts
// only a blank. Enter on the last visible field then lands there instead of
// ending the form, and a form with no other field waits for PgDn, Enter or
// Esc.
void HOLDSCRN();

// A form of the hidden stop alone, over the screen as it stands: waits for
// PgDn, Enter or Esc; false for Esc.
bool hold_accepted();

}  // namespace lr
