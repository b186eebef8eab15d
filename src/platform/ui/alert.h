#pragma once
// The alert box: a message centred on the screen, its lines split at ';',
// and a row of buttons. Left, Right, Tab and Shift-Tab move between the
// buttons, Enter chooses, the first letter of a button chooses it at once,
// Esc gives 0. The screen under the box is put back afterwards.

#include <string>
#include <string_view>
#include <vector>

namespace lr {

// Returns the number (1-based) of the button chosen, 0 on Esc. The box is
// drawn in the standard pair of the colour, the chosen button in its
// enhanced pair; an empty colour: the current one.
int alert(std::string_view message, const std::vector<std::string>& buttons = {"Ok"},
          std::string_view colour = {});

// The same box with its lines given, none split at ';' (a command or a file
// name shown as it was typed).
int alert_lines(const std::vector<std::string>& lines, const std::vector<std::string>& buttons = {"Ok"},
                std::string_view colour = {});

}  // namespace lr
