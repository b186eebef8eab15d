#pragma once
// The steps bench/scale times inside a process of their own (so that each
// has its own peak memory): the real procedures on a headless screen, keys
// typed when they wait, on a league made by scale_league.h.

#include <string>
#include <vector>

namespace lr::bench {

struct StepCall {
  std::string step;    // one of step_names()
  std::string league;  // the data directory
  std::string backup;  // the directory drive B: is (backup, restore)
  int run = 0;         // which run of the step: a new night each
  std::string sqlite;  // the league in SQLite (the night's SQLite side)
};

const std::vector<std::string>& step_names();

// Runs the step once; the milliseconds it took (the procedure alone, the
// process's start and the league's opening left out unless they are the
// step). A second figure, when the step has one (the raw read beside a
// pass), goes to `other_ms`.
double run_step(const StepCall& call, double* other_ms);

}  // namespace lr::bench
