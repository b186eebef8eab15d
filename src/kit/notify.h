#pragma once
// The program's plain alert: "Press Enter to continue ..." on the
// instruction line, then the message box with its single default button.

#include <string>
#include <string_view>
#include <vector>

namespace lr {

inline constexpr const char* kPressEnter = "Press Enter to continue ...";

void notify(std::string_view message);
// The same with the box's lines given, none split at ';'.
void notify_lines(const std::vector<std::string>& lines);

}  // namespace lr
