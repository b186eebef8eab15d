#pragma once
// Awards maintenance: the awards kept by hand beside those the award rules
// log, reached from the main menu.

#include "platform/ui/form.h"

namespace lr {

// The Awards Functions menu: opens BOWLER, AWARDS and SCORES (its date
// index attached, natural order) and closes every table when left.
void BOWLAWFM();

void BOWLAWFA();  // add an award resting on a night's scores
void BOWLAWFC();  // change an award's text, average, handicap, games count
void BOWLAWFD();  // mark an award deleted
void BOWLAWFL();  // show one award

// The award pick list; true with the chosen award the current AWARDS record.
bool BOWLAWFF();

// The pre-edit hook of the handicap fields: entering the field puts there
// the handicap of the average the screen shows. Always lets the field be
// edited.
bool ADJHCAP(Get& handicap, double average);

}  // namespace lr
