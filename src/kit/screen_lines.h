#pragma once
// The frame every working screen shares: the title on row 1, the information
// lines, the result and error lines and the instruction line at the bottom,
// and the routines that write them.

#include <string>
#include <string_view>

#include "platform/core/text.h"  // rtrim, which the screen routines' callers use
#include "platform/screen/screen.h"

namespace lr {

// Rows of the frame; the lower ones are counted from the bottom.
struct ScreenRows {
  static constexpr int kTitle = 1;
  static constexpr int kInfo1 = Screen::kRows - 5;   // 20
  static constexpr int kInfo2 = Screen::kRows - 4;   // 21
  static constexpr int kResult = Screen::kRows - 3;  // 22
  static constexpr int kError = Screen::kRows - 2;   // 23
  static constexpr int kTodo = Screen::kRows - 1;    // 24, also the menu message line
};

inline constexpr std::string_view kTitlePrefix = "Quillmoor's Laneroll - ";
inline constexpr std::string_view kMenuHint1 = "Use the Up and Down Arrow Keys to Select a Function";
inline constexpr std::string_view kMenuHint2 = "and press the Enter Key         (Press F1 for help)";

// The text padded (or cut) to 80 columns with the text in the middle; an odd
// blank goes to the right.
std::string centre80(std::string_view text);

// "Quillmoor's Laneroll - " + title, padded to 72, then today's date: 80
// characters.
std::string title_line(std::string_view title);

// Clears the screen into a new frame with the title; leaves the normal
// colour current.
void SHOWSCRN(std::string_view title);
// The instruction line (row 24, menu colour), trimmed and centred.
void SHOWTODO(std::string_view text);
// The result line (row 22, normal colour), trimmed and centred.
void SHOWRESULT(std::string_view text);
// The error line (row 23, normal colour), trimmed and centred.
void SHOWERROR(std::string_view text);
// The two information lines (rows 20 and 21), centred as given. With one line
// row 21 is blanked; with none both are cleared and the cursor goes to row 20.
void SHOWINFO();
void SHOWINFO(std::string_view first);
void SHOWINFO(std::string_view first, std::string_view second);
// The menu instructions on the information lines.
void SHOWMINST();

}  // namespace lr
