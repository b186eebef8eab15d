/*
 * Builds the row texts a test expects and picks rows or whole pictures out of recorded screens.
 */
#include "support/pictures.h"

namespace lr::test {

std::string centred(std::string_view text) {
  // An odd blank goes to the right: 5 characters get 37 blanks before them. The text must not
  // exceed 80 characters, as the subtraction is unsigned.
  return std::string((80 - text.size()) / 2, ' ') + std::string(text);
}

std::string row_of(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string r(80, ' ');
  // Where parts overlap, the later one wins.
  for (const auto& [col, text] : parts) r.replace(static_cast<std::size_t>(col), text.size(), text);
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

std::string picture_row(const std::string& picture, int r) {
  std::size_t at = 0;
  for (int i = 0; i < r && at != std::string::npos; ++i) {
    at = picture.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos) return {};
  return picture.substr(at, picture.find('\n', at) - at);
}

std::string picture_showing(const RecordingKeys& k, int r, int c, std::string_view text, int from) {
  const int at = k.find(r, c, text, from);
  return at < 0 ? std::string() : k.screens()[static_cast<std::size_t>(at)];
}

}  // namespace lr::test
