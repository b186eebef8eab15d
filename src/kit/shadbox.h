#pragma once
// A box with a shadow: the frame of every menu, pick list and help window.

#include <optional>
#include <string>

namespace lr {

// Clears the rectangle in the colour (the menu colour when none is given),
// frames it with single lines and throws a shadow of full blocks two columns
// wide on the right and one row deep below, in the shadow colour. The
// caller's colour stays current. Draws nothing and returns false when a
// coordinate is missing.
bool SHADBOX(std::optional<int> top, std::optional<int> left, std::optional<int> bottom,
             std::optional<int> right, std::optional<std::string> colour = std::nullopt);

}  // namespace lr
