#pragma once
// Puts back, when it goes out of scope, the colour that was current when it
// was made: the routines that draw in a colour of their own leave the
// caller's colour as they found it.

#include <string>

#include "platform/screen/screen.h"

namespace lr {

class KeepColour {
 public:
  KeepColour() : saved_(screen().colour()) {}
  ~KeepColour() { screen().set_colour(saved_); }
  KeepColour(const KeepColour&) = delete;
  KeepColour& operator=(const KeepColour&) = delete;
  const std::string& saved() const { return saved_; }

 private:
  std::string saved_;
};

}  // namespace lr
