/*
 * Looks options up among the words PARMSET keeps; positions start at 1, which leaves 0 free to
 * mean that no word matched.
 */
#include "shell/command_line.h"

#include "platform/core/text.h"
#include "platform/dos/names.h"
#include "league/settings.h"

namespace lr {

int PARMNO(std::string_view option) {
  const auto words = PARMSET();
  for (std::size_t i = 0; i < words.size(); ++i)
    if (ascii_iequal(words[i], option)) return static_cast<int>(i) + 1;
  return 0;
}

bool ISPARM(std::string_view option) { return PARMNO(option) > 0; }

}  // namespace lr
