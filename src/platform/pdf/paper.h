#pragma once
// The paper the PDF pages are made for: A4 or Letter, as the system's
// default names it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lr::pdf {

struct Paper {
  std::string_view name;
  double width, height;  // in points, 72 to the inch
};

inline constexpr Paper kA4{"A4", 595.2756, 841.8898};
inline constexpr Paper kLetter{"Letter", 612, 792};

// "a4", "A4", "letter", "Letter" ...; nullopt for any other name.
std::optional<Paper> paper_named(std::string_view name);

// The system's default paper, as the paper library of the system finds it:
// the PAPERSIZE variable when it is set, else the first word of the
// papersize file that is not a comment; A4 when that names no paper known
// here, or neither is there.
Paper system_paper(const std::optional<std::string>& papersize_variable,
                   const std::filesystem::path& papersize_file = "/etc/papersize");

}  // namespace lr::pdf
