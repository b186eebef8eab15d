/*
 * Matches file names against DOS wildcards by splitting both at the last dot and running the same
 * recursive matcher on the base and on the extension. Both parts must match.
 */
#include "platform/dos/names.h"

#include "platform/core/text.h"

namespace lr {
namespace {

bool match_part(std::string_view p, std::string_view n) {
  while (!p.empty()) {
    const char c = p.front();
    if (c == '*') {
      // Tries each length for the star, from nothing to the whole rest, and lets the recursion
      // match what follows.
      for (std::size_t skip = 0; skip <= n.size(); ++skip)
        if (match_part(p.substr(1), n.substr(skip))) return true;
      return false;
    }
    if (n.empty()) {
      if (c != '?') return false;  // "?" matches nothing at the end of a part
    } else {
      if (c != '?' && ascii_upper(c) != ascii_upper(n.front())) return false;
      n.remove_prefix(1);
    }
    p.remove_prefix(1);
  }
  // Leftover name characters mean no match.
  return n.empty();
}

struct Parts {
  std::string_view base, ext;
};

Parts split_ext(std::string_view s) {
  // "A.B.C" splits into "A.B" and "C"; "README" gets an empty extension, which "*" also matches.
  const auto dot = s.rfind('.');
  if (dot == std::string_view::npos) return {s, {}};
  return {s.substr(0, dot), s.substr(dot + 1)};
}

}  // namespace

bool has_wildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

bool wildcard_match(std::string_view pattern, std::string_view name) {
  const Parts p = split_ext(pattern);
  const Parts n = split_ext(name);
  return match_part(p.base, n.base) && match_part(p.ext, n.ext);
}

}  // namespace lr
