#pragma once
// The scoring actions the scoring menu runs.

namespace lr {

void BOWLSCFL();
void BOWLSCFT();
void BOWLSCFP();

}  // namespace lr
