/*
 * Recognises paper names in any case and picks the system's default paper from a variable or a
 * file, with A4 as the fallback.
 */
#include "platform/pdf/paper.h"

#include <fstream>

#include "platform/core/text.h"

namespace lr::pdf {

std::optional<Paper> paper_named(std::string_view name) {
  const std::string n = ascii_upper(name);
  if (n == "A4") return kA4;
  if (n == "LETTER") return kLetter;
  return std::nullopt;
}

Paper system_paper(const std::optional<std::string>& papersize_variable,
                   const std::filesystem::path& papersize_file) {
  std::string name;
  // An empty variable counts as unset. One with an unknown name leads to A4 without a look at the
  // file.
  if (papersize_variable && !papersize_variable->empty()) {
    name = *papersize_variable;
  } else {
    // A file that cannot be opened yields no lines, so name stays empty.
    std::ifstream in(papersize_file);
    std::string line;
    while (name.empty() && std::getline(in, line)) {
      const std::size_t first = line.find_first_not_of(" \t\r");
      if (first == std::string::npos || line[first] == '#') continue;
      // For "  a4 x" this takes 4 - 2 = 2 characters, "a4". When the word ends the line, npos
      // makes the count run past the end and substr stops there.
      name = line.substr(first, line.find_first_of(" \t\r", first) - first);
    }
  }
  return paper_named(name).value_or(kA4);
}

}  // namespace lr::pdf
