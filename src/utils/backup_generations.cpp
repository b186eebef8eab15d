/*
 * Reads directory names as dated generations, makes the next free name and picks the generations
 * due to go. generation_of is the one parser: the other two pass every name through it, so a
 * directory it rejects neither uses up a number nor gets listed for removal.
 */
#include "utils/backup_generations.h"

#include <algorithm>
#include <charconv>

namespace lr {

std::optional<Generation> generation_of(std::string_view name) {
  const std::string_view day = name.substr(0, 8);
  if (day.size() != 8 || !std::all_of(day.begin(), day.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const Date date = Date::from_dtos(day);
  if (date.blank() || date.dtos() != day) return std::nullopt;
  Generation g{date, 1};
  if (name.size() == 8) return g;
  // ".2" to ".999": a DOS extension.
  const std::string_view n = name.substr(9);
  if (name[8] != '.' || n.empty() || n.size() > 3 || n[0] == '0') return std::nullopt;
  const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), g.number);
  if (ec != std::errc() || end != n.data() + n.size() || g.number < 2) return std::nullopt;
  return g;
}

std::string generation_name(Date date, const std::vector<std::string>& directories) {
  int last = 0;
  for (const std::string& d : directories)
    if (const auto g = generation_of(d); g && g->date == date) last = std::max(last, g->number);
  // One above the highest number, not the first gap: with "20270103" and "20270103.3" there, the
  // next is "20270103.4".
  return last == 0 ? date.dtos() : date.dtos() + "." + std::to_string(last + 1);
}

std::vector<std::string> generations_beyond(const std::vector<std::string>& directories, std::size_t keep) {
  std::vector<std::pair<Generation, std::string>> found;
  for (const std::string& d : directories)
    if (const auto g = generation_of(d)) found.emplace_back(*g, d);
  std::sort(found.begin(), found.end());
  std::vector<std::string> old;
  // Adding keep to i, rather than subtracting it from the unsigned size, gives an empty list when
  // fewer are found.
  for (std::size_t i = 0; i + keep < found.size(); ++i) old.push_back(found[i].second);
  return old;
}

}  // namespace lr
