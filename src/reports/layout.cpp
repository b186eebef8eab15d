/*
 * Builds the fixed-width strings of the reports: texts are cut or padded to their field, numbers
 * go through number_text, and dates follow the four_digit_years setting.
 */
#include "reports/layout.h"

#include "league/settings.h"
#include "platform/core/text.h"
#include "platform/ui/picture.h"
#include "platform/ui/ui_settings.h"

namespace lr {

std::string centred(std::string_view text, int width) {
  if (static_cast<int>(text.size()) >= width) return std::string(text.substr(0, static_cast<std::size_t>(width)));
  // Seven spare blanks go 3 left and 4 right, so the result has exactly width characters.
  const int spare = width - static_cast<int>(text.size());
  std::string s = blanks(spare / 2);
  s.append(text);
  s.append(blanks(spare - spare / 2));
  return s;
}

std::string rule() { return std::string(kReportWidth, '-'); }

// A negative n gives an empty string; cast to size_t it would ask for an enormous one.
std::string blanks(int n) { return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, ' '); }

std::string fit(std::string_view text, int width) {
  std::string s(text.substr(0, static_cast<std::size_t>(width)));
  s.resize(static_cast<std::size_t>(width), ' ');
  return s;
}

std::string num(double v, int width, int decimals) { return number_text(v, width, decimals); }

std::string num_blank_zero(double v, int width, int decimals) {
  return v == 0 ? blanks(width) : num(v, width, decimals);
}

std::string date_text(Date d) { return d.dtoc(ui_settings().four_digit_years); }

Line& Line::at(int col, std::string_view text) {
  if (static_cast<int>(s_.size()) < col - 1) s_.resize(static_cast<std::size_t>(col - 1), ' ');
  s_.append(text);
  return *this;
}

// Trailing blanks of the league name would count as text and push it left of centre, hence the
// rtrim.
Heading standard_heading(std::string_view title) {
  return {centred(rtrim(LEAGUENAME())), centred(title), rule(), ""};
}

}  // namespace lr
