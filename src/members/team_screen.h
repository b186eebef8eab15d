#pragma once
// What the team screens share: the team number and name lines.

#include <string>

#include "platform/ui/form.h"

namespace lr {

// The picture of the team name: 30 places, the width of TNAME; the first
// letter forced to a capital.
std::string team_name_picture();

// The team name field of Add and Change at row 7, column 36, after its label.
void add_team_name_field(FormBuilder& builder, std::string& name);

// Delete and List: "   Team Number: " and "          Name: " lines of the
// current team record.
void show_team_heading(double number, const std::string& name);

}  // namespace lr
