#pragma once
// The program's plain alert: "Press Enter to continue ..." on the
// instruction line, then the message box with its single default button.

#include <string_view>

namespace lr {

inline constexpr const char* kPressEnter = "Press Enter to continue ...";

void notify(std::string_view message);

}  // namespace lr
