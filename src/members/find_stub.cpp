// Placeholder pickers until the pick list is in the shell.
#include "members/members.h"
#include "members/teams.h"

namespace lr {
bool BOWLMEMF() { return false; }
bool BOWLTEMF() { return false; }
}  // namespace lr
