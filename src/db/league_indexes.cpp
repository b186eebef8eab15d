// Stand-in until the index files land: writes a placeholder file.
#include "db/league_indexes.h"
#include <fstream>
#include "platform/table/workarea.h"
namespace lr {
void build_scores_index() { std::ofstream(work_areas().path_of("SCORESD.NTX", "")) << "x"; }
void build_tscores_index() { std::ofstream(work_areas().path_of("TSCORESD.NTX", "")) << "x"; }
}  // namespace lr
