#pragma once
// The four pages of the rules editor as data: each page's title, texts and
// fields, and what an accepted page puts in the settings store.

#include <optional>
#include <string>
#include <vector>

#include "platform/table/workarea.h"
#include "platform/ui/form.h"

namespace lr {

// What one page's form works on: the RULES record, and the printer port
// choice that page four edits outside the record.
struct RulesPageState {
  WorkArea& rules;
  double port = 1;  // 1 LPT1 ... 5 COM2
};

struct RulesPage {
  std::string title;
  bool headings;  // the two "Change the following information ..." lines
  std::vector<ScreenText> texts;
  // Each field's name is the RULES field it is bound to.
  std::vector<Field> fields;
  // Adds the page's fields that are not bound to the record.
  void (*extra)(RulesPageState&) = nullptr;
  // Run when the page is accepted (left by any key but Esc).
  void (*accept)(RulesPageState&) = nullptr;
};

const std::vector<RulesPage>& rules_pages();

// The pre-edit routine of the legal-lineup field: proposes the players
// needed from the roster size and always allows the edit.
bool SETMPT(Get& g);

// The legal lineup proposed for a roster size; nullopt leaves the field alone.
std::optional<int> proposed_lineup(double roster);

inline constexpr const char* kRulesHeading1 = "Change the following information to correspond";
inline constexpr const char* kRulesHeading2 = "with what your league has defined";
inline constexpr const char* kRulesInstruction = "Change the information shown above and press PgDn";

}  // namespace lr
