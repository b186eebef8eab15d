#pragma once
// The text of one field while it is typed in, with the editing rules of the
// form layer: typing over a template, fixed text skipped, numbers cleared by
// the first character typed and re-aligned by the decimal point. No screen.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/ui/picture.h"
#include "platform/ui/value.h"

namespace lr {

class EditBuffer {
 public:
  // width > 0 fixes the width of a text without template.
  EditBuffer(const Value& v, const Picture& p, int width = 0);

  const std::string& text() const { return buf_; }
  int width() const { return static_cast<int>(buf_.size()); }
  int pos() const { return pos_; }
  ValueType type() const { return type_; }
  // The user changed the text since it was loaded.
  bool changed() const { return changed_; }
  // A character was typed into the last place: the field is full.
  bool typed_out() const { return typed_out_; }

  void home();
  void end();
  void left();
  void right();
  void backspace();
  void del();
  // Ctrl-Y: blanks every place from the cursor to the end of the field.
  void clear_to_end();
  // Ctrl-T: deletes from the cursor to the start of the next word (the rest
  // of the word under the cursor and the blanks after it).
  void delete_word();
  // Ctrl-Left, Ctrl-Right: to the start of the previous / next word.
  void word_left();
  void word_right();
  // False when the character is not taken here.
  bool type(unsigned char c, bool insert);

  // The value the text stands for; nullopt for an impossible date.
  std::optional<Value> value(Date today) const;
  // Loads a value again (after a check changed it or refused it): cursor on
  // the first place, the changed flag kept.
  void reload(const Value& v);

 private:
  bool slot(int i) const { return i >= 0 && i < width() && slots_[static_cast<std::size_t>(i)]; }
  int first_slot() const;
  int last_slot() const;
  int next_slot(int from) const;  // first slot after from, or -1
  int prev_slot(int from) const;  // last slot before from, or -1
  void clear_slots();
  void point_jump();
  void edited() { changed_ = true; clear_on_type_ = false; }
  bool blank_at(int i) const { return buf_[static_cast<std::size_t>(i)] == ' '; }

  Picture pic_;
  ValueType type_;
  std::string mask_;
  std::vector<bool> slots_;
  std::string buf_;
  std::string original_text_;  // the whole text value (a longer one keeps its tail)
  int pos_ = 0;
  int point_ = -1;  // index of a number's decimal point
  bool changed_ = false;
  bool typed_out_ = false;
  bool clear_on_type_ = false;
};

}  // namespace lr
