#pragma once
// A PDF that could not be made: what failed, and what to do or what the
// library said (may be empty).

#include <stdexcept>
#include <string>

namespace lr::pdf {

class PdfError : public std::runtime_error {
 public:
  PdfError(const std::string& what, std::string detail = {})
      : std::runtime_error(what), detail_(std::move(detail)) {}
  const std::string& detail() const { return detail_; }

 private:
  std::string detail_;
};

}  // namespace lr::pdf
