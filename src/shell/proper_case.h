#pragma once
// Proper case for names and addresses: each word starts with a capital, the
// rest is small, and the letter after "Mc" is a capital (McDonald).

#include <string>
#include <string_view>

namespace lr {

std::string AS_PROPER(std::string_view text);

}  // namespace lr
