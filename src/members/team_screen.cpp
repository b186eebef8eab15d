/*
 * Puts up the number and name lines of the team screens, as an input field or as plain text.
 */
#include "members/team_screen.h"

#include "platform/screen/screen.h"
#include "platform/ui/picture.h"

namespace lr {

std::string team_name_picture() { return "!" + std::string(29, 'X'); }

void add_team_name_field(FormBuilder& builder, std::string& name) {
  screen().say(7, 20, "          Name:");
  builder.add({.row = 7, .col = 36, .name = "cTeamName", .bind = bind(name), .picture = team_name_picture()});
}

void show_team_heading(double number, const std::string& name) {
  screen().say(5, 20, "   Team Number: " + number_text(number, 4, 0));
  // With its trailing blank the label is 16 long, so the name starts at column 36, like the input
  // field.
  screen().say(7, 20, "          Name: " + name);
}

}  // namespace lr
