#include "shell/command_line.h"

#include "shell/settings.h"

namespace lr {
namespace {

bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (up(a[i]) != up(b[i])) return false;
  return true;
}

}  // namespace

int PARMNO(std::string_view option) {
  const auto words = PARMSET();
  for (std::size_t i = 0; i < words.size(); ++i)
    if (same_word(words[i], option)) return static_cast<int>(i) + 1;
  return 0;
}

bool ISPARM(std::string_view option) { return PARMNO(option) > 0; }

}  // namespace lr
