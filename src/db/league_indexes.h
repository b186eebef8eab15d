#pragma once
// The permanent indexes of the league's scores, built afresh from their
// tables.

namespace lr {

// Opens SCORES alone, writes SCORESD.NTX from every record (deleted ones
// included) and closes it again.
void build_scores_index();
// The same for TSCORES and TSCORESD.NTX.
void build_tscores_index();

}  // namespace lr
