#pragma once
// The printed reports, each one procedure that the reports menu and the
// weekly batch call by name. Each prints through the common frame
// (reports/frame.h) and returns normally when it has printed or had nothing
// to print; it abandons itself with ReportAbandoned.

namespace lr {

// Team points standings and the team points recap of a night.
void BOWLRPTP();
void BOWLRPPR();
// Scores recap of a night.
void BOWLRPSR();
// Ranked member lists.
void BOWLRPAL();
void BOWLRPBS();
void BOWLRPBH();
void BOWLRPHS();
void BOWLRPHH();
void BOWLRPIA();
// Score sheets, turkey shoot sheets and fee statements.
void BOWLRPSS();
void BOWLRPTS();
void BOWLRPFS();
// Member statistics by name, and the roster and statistics.
void BOWLRPMS();
void BOWLRPTR();
// Summary report.
void BOWLRPSM();
// Member scores audit, spares list, member address list, awards list.
void BOWLRPMA();
void BOWLRPSL();
void BOWLRPML();
void BOWLRPAW();

}  // namespace lr
