#pragma once
// One error value for every table and file failure, and the run-wide handler
// that decides what happens next (an alert in the program, an exception in
// unit tests).

#include <functional>
#include <stdexcept>
#include <string>

namespace lr {

struct Error {
  std::string operation;  // what failed: "open", "create", "write", ...
  std::string file;       // the file it failed on, as the program named it
  std::string message;    // the reason, for the user
  bool can_retry = false;
  bool can_default = false;
  // The file is a table whose bytes are damaged (header, size): the
  // league's repair command mends it.
  bool damaged_table = false;

  // "Cannot open BOWLER.DBF: header length does not match the fields"
  std::string text() const;
};

enum class ErrorAction { Retry, Default };

// Thrown when the handler does not take over (the default handler, and any
// error whose handler returned an action the error does not allow).
class Failure : public std::runtime_error {
 public:
  explicit Failure(Error e) : std::runtime_error(e.text()), error_(std::move(e)) {}
  const Error& error() const { return error_; }

 private:
  Error error_;
};

using ErrorHandler = std::function<ErrorAction(const Error&)>;

// The handler may return Retry (only when can_retry), Default (only when
// can_default), or not return at all. The default handler throws Failure.
void set_error_handler(ErrorHandler h);
ErrorHandler error_handler();

// Hands the error to the handler. Returns only with an action the error
// allows; otherwise throws Failure.
ErrorAction handle_error(const Error& e);

// Reports an error that allows neither Retry nor Default: never returns.
[[noreturn]] void fail(Error e);

// Division by zero in the league's arithmetic gives 0.
inline double safe_div(double a, double b) { return b == 0 ? 0.0 : a / b; }

}  // namespace lr
