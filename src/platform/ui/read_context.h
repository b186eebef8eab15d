#pragma once
// What is being read right now, for context help: the name of the field or
// menu variable under the cursor and the form being read. Each waiting
// facility opens a ReadingScope; the innermost one answers.

#include <string>

namespace lr {

class Form;

class ReadingScope {
 public:
  explicit ReadingScope(std::string name = {}, Form* form = nullptr);
  ~ReadingScope();
  ReadingScope(const ReadingScope&) = delete;
  ReadingScope& operator=(const ReadingScope&) = delete;
  void set_name(std::string name) { name_ = std::move(name); }

 private:
  friend std::string current_field_name();
  friend Form* current_form();
  std::string name_;
  Form* form_;
  ReadingScope* outer_;
};

// The name of the field being read (a menu's variable), in upper case; empty
// when nothing is read or the place has no name.
std::string current_field_name();
// The form being read, or nullptr.
Form* current_form();

}  // namespace lr
