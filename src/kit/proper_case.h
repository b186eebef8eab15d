#pragma once
// Proper case for names and addresses: each word starts with a capital, the
// rest is small, and the letter after "Mc" is a capital (McDonald).

#include <string>
#include <string_view>

namespace lr {

class Get;

std::string AS_PROPER(std::string_view text);

// The field check of name and address fields: puts the field's text into
// proper case, shows it, and always accepts.
bool AS_PROPER(Get& field);

}  // namespace lr
