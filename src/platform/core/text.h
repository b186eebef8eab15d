#pragma once
// Letter case the way DOS sees it: only the ASCII letters a to z have
// capitals, so CP437 text and host names outside ASCII pass unchanged.

#include <string>
#include <string_view>

namespace lr {

constexpr char ascii_upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string ascii_upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = ascii_upper(c);
  return u;
}

}  // namespace lr
