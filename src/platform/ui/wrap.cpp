#include "platform/ui/wrap.h"

namespace lr {

void wrap_line(std::string_view p, std::size_t width, std::vector<std::string>& out) {
  const std::size_t before = out.size();
  if (width == 0) return;
  while (p.size() > width) {
    // The last blank that leaves at most width characters before it.
    std::size_t cut = p.rfind(' ', width);
    std::size_t next;
    if (cut == std::string_view::npos || cut == 0) {
      cut = width;  // a word longer than the line is broken
      next = width;
    } else {
      next = cut + 1;
    }
    std::string_view line = p.substr(0, cut);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    out.emplace_back(line);
    p.remove_prefix(next);
    while (!p.empty() && p.front() == ' ') p.remove_prefix(1);
  }
  if (!p.empty() || out.size() == before) out.emplace_back(p);
}

}  // namespace lr
