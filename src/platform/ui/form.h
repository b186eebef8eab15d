#pragma once
// Entry forms: fields at a row and column, each bound to a value, read one
// after the other.
//
//   Enter, Down, Tab   next field (Enter on the last field ends the form;
//                      Down on the last does not, unless exit_at_ends)
//   Up, Shift-Tab      previous field (Up on the first does not end it)
//   PgDn, PgUp         end the form
//   Esc                end at once; only the field being typed in loses its edit
//   Ctrl-W             ends the form as PgDn does
//   Ctrl-Home/End      first / last field that takes typing
//   Ctrl-Left/Right    a word left / right; Ctrl-T deletes the word to the
//                      right, Ctrl-Y the rest of the field
//   typing into the last place of a field moves on as Enter does (not in
//   confirm mode)
//
// A field's value is written to its binding when the cursor leaves it by any
// key but Esc, before its checks run (a check reads its variable); while the
// checks refuse, the cursor stays, and Esc then puts the value the field had
// on entry back. A field whose condition (when) is false is skipped. The
// field being edited is drawn in the enhanced pair of its colour, the others
// in the unselected pair. Hot keys (F1) run with the typed value written.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/keys/key.h"
#include "platform/screen/screen.h"
#include "platform/ui/display.h"  // screens built on forms show texts and values too
#include "platform/ui/edit_buffer.h"
#include "platform/ui/value.h"

namespace lr {

class Form;
class Get;

// How the cursor left a field.
enum class ReadExit { Up, Down, Enter, Write, Escape, First, Last };

// Lowest and highest value of a number field, worked out when checked.
struct Range {
  Range(double low, double high) : lo([low] { return low; }), hi([high] { return high; }) {}
  Range(std::function<double()> l, std::function<double()> h) : lo(std::move(l)), hi(std::move(h)) {}
  std::function<double()> lo, hi;
};

struct Field {
  int row = 0;
  int col = 0;
  std::string name{};     // for help: "LNAME", "nBStartAvg" (reported in upper case)
  Binding bind{};
  std::string picture{};  // "999.99", "@Z 999-9999", "!:", "Y", "@D", ...
  std::function<bool(Get&)> check{};  // run on leaving (not on Esc); false keeps the cursor
  std::function<bool(Get&)> when{};   // run on entering; false skips the field
  std::optional<Range> range{};       // a changed value outside shows "Range: lo - hi"
  // "unselected[,enhanced]" pairs; one pair serves for both; empty: the
  // unselected and enhanced pairs of the colour current when drawn.
  std::string colour{};
  // Takes over the reading of the field: keys, drawing, checks
  // (Get::post_validate) and the value (Get::set_value). The form's exit
  // key is then the one given to Get::exit_on (Get::read gives it), else the
  // last key read.
  std::function<ReadExit(Get&)> reader{};
  // Draws the field in place of its text (a reader's own look); active: the
  // cursor is in it.
  std::function<void(Get&, bool active)> show{};
  int width = 0;          // width of a text without template (else its length)
  // False: characters typed are not taken (a stop that only waits for the
  // keys that leave it, such as the hidden hold field).
  bool typing = true;
  // The field's range and check are run again when the form is accepted
  // (PgDn, PgUp, Ctrl-W, Enter on the last field), on whatever it holds,
  // changed or not: for a field whose rule reads other fields, and for a
  // value that must not stand. The first that fails takes the cursor back.
  bool check_on_accept = false;
};

// A field while the form is on it: what checks, conditions and readers see.
class Get {
 public:
  Get(Form& form, int index);
  Form& form() { return form_; }
  Field& field();
  int index() const { return index_; }
  const std::string& name();

  // The bound value (what has been written so far).
  Value value();
  // Writes a value to the binding and shows it (the edit text follows it).
  void set_value(const Value& v);
  // The user changed the field in this visit.
  bool changed() const;

  // Draws the field: the text being edited, else the bound value.
  void display(bool active);
  // The range check and the check, with their messages; true when they pass.
  bool post_validate();
  // When k has a hot-key action: writes the typed value, runs the action,
  // redraws, and returns true.
  bool hot_key(Key k);
  // The layer's own reading of the field (editing, checks, writing); a custom
  // reader may wrap it to add behaviour before or after.
  ReadExit read();
  // A reader of its own names the key it is leaving on before it runs the
  // checks, which may read keys of their own (an alert).
  void exit_on(Key k);

 private:
  friend class Form;
  void assign();  // writes the edit text to the binding if it changed
  void undo();

  Form& form_;
  int index_;
  Value original_;
  bool written_ = false;
  bool active_ = false;  // the cursor is in the field (not just its condition running)
  bool exit_named_ = false;  // the form's exit key was set in this visit
  std::optional<EditBuffer> buf_;
};

class Form {
 public:
  Form() = default;
  explicit Form(std::vector<Field> fields);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Field& add(Field f);
  std::deque<Field>& fields() { return fields_; }
  Field& field(int i) { return fields_[static_cast<std::size_t>(i)]; }
  int size() const { return static_cast<int>(fields_.size()); }

  // Confirm mode: a full field is left only by Enter (or another exit key),
  // not by typing into its last place.
  bool confirm = false;
  // The field the cursor starts in (the first live one from there on): a
  // form shown again after its value was refused goes back to that field.
  int start = 0;

  // Draws every field (unselected) and reads them; returns the key that ended
  // the form (Key::Esc when cancelled), even when a check read keys of its
  // own afterwards; Key::None when no field could be entered.
  Key read();
  // Draws every field as the form shows it before reading.
  void display();

  // During read: the field the cursor is in, or nullptr.
  Get* current() { return current_; }
  Key exit_key() const { return exit_key_; }

  // Row 0 messages ("Range: 2 - 5", "Invalid Date"): shown until the next key.
  void flash(const std::string& text);
  void clear_flash();

 private:
  friend class Get;
  ReadExit read_field(int i);
  int next_live(int from, int step);
  int next_typing(int from, int step);  // the next live field that takes typing
  int refused_on_accept();  // the first field whose accept check fails, or -1
  void show_insert(bool on);

  std::deque<Field> fields_;
  Get* current_ = nullptr;
  Key exit_key_ = Key::None;
  std::optional<SavedRect> flash_;     // what the row 0 message covers
  std::optional<SavedRect> insert_;    // what "Ins" covers
};

// The form being built (as HOLDSCRN and the radio group add to it): a
// FormBuilder makes its form current for its lifetime.
class FormBuilder {
 public:
  FormBuilder();
  ~FormBuilder();
  FormBuilder(const FormBuilder&) = delete;
  FormBuilder& operator=(const FormBuilder&) = delete;

  Form& form() { return form_; }
  Field& add(Field f) { return form_.add(std::move(f)); }
  Key read() { return form_.read(); }

 private:
  Form form_;
  FormBuilder* outer_;
};

// The form of the innermost FormBuilder; throws std::logic_error when none.
Form& building_form();

}  // namespace lr
