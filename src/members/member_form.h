#pragma once
// The member form of Add and Change: every label, field, picture and check
// as one table, and the place beside the team number where the form reports
// on the team.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/form.h"

namespace lr {

enum class MemberForm { Add, Change };

enum class MemberCheck { None, ProperOnAdd, Sex, Type, Average, Handicap, Position };

struct MemberFormField {
  int row, col;           // of the label; of the field itself when there is none
  std::string label;      // the field starts one column after its end
  std::string add_name;   // the variable Add reads (its name for help)
  std::string field;      // the BOWLER field Change edits directly
  std::string picture;
  MemberCheck check = MemberCheck::None;
  int field_col = 0;      // the field's column when not right after the label
};

const std::vector<MemberFormField>& member_form_fields();

// The column of a form field.
int field_column(const MemberFormField& f);

// Labels and fixed texts (not the number, not the team place).
void draw_member_form(MemberForm form);

// Adds every field to the form being built, each bound by `bind_for`.
void add_member_fields(FormBuilder& builder, MemberForm form,
                       const std::function<Binding(const MemberFormField&)>& bind_for);

// The team place: row 18 from column 45, 38 columns.
void show_team_place(const std::string& text);

// A team number other than 0 as the member form takes it: the team's name
// at the team place when it is a live team, otherwise the reason there and
// an alert. True when the team can be joined.
bool check_member_team(double team);

}  // namespace lr
