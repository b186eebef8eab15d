/*
 * Reads a form of bound fields from the keyboard, one field at a time. The form picks a field, a
 * short-lived Get edits it in a buffer and writes the result through the field's binding, and the
 * ReadExit it returns tells the form where to go next. Range and check run after the typed value
 * is bound, so a refused or abandoned value may already be stored; Esc puts back the value the Get
 * found when it was made. Messages and the insert mark are laid over the top row, each with the
 * patch it covers saved.
 */
#include "platform/ui/form.h"

#include <stdexcept>

#include "platform/core/run_state.h"
#include "platform/keys/keyboard.h"
#include "platform/ui/read_context.h"
#include "platform/ui/ui_settings.h"

namespace lr {

namespace {

// Gives the unselected pair, then the enhanced one. A single pair serves for both, an unreadable
// second pair falls back to the first, and whatever follows a second comma is ignored.
std::pair<Attr, Attr> field_attrs(const Field& f) {
  const Screen& s = screen();
  if (f.colour.empty()) return {s.attr(kUnselected), s.attr(kEnhanced)};
  const auto comma = f.colour.find(',');
  const Attr first = parse_pair(std::string_view(f.colour).substr(0, comma)).value_or(s.attr(kUnselected));
  if (comma == std::string::npos) return {first, first};
  std::string_view rest = std::string_view(f.colour).substr(comma + 1);
  rest = rest.substr(0, rest.find(','));
  return {first, parse_pair(rest).value_or(first)};
}

std::string shown_text(const Field& f, const Value& v) {
  std::string t = transform(v, Picture::parse(f.picture));
  // Without a template the text is padded or cut to the fixed width, so the field covers the same
  // columns whether or not it is being edited.
  if (f.width > 0 && type_of(v) == ValueType::Text && Picture::parse(f.picture).mask.empty())
    t.resize(static_cast<std::size_t>(f.width), ' ');
  return t;
}

}  // namespace

// --- Get -----------------------------------------------------------------

Get::Get(Form& form, int index) : form_(form), index_(index), original_(field().bind.get()) {}

Field& Get::field() { return form_.field(index_); }
const std::string& Get::name() { return field().name; }
Value Get::value() { return field().bind.get(); }

// Marking the value as written lets undo() take it back. During an edit the buffer is loaded again
// too, or the old text would stay on show.
void Get::set_value(const Value& v) {
  field().bind.set(v);
  written_ = true;
  if (buf_) buf_->reload(v);
  display(active_);
}

// During an edit only typing counts; a value set by a check does not.
bool Get::changed() const { return buf_ ? buf_->changed() : written_; }

void Get::display(bool active) {
  Field& f = field();
  if (f.show) {
    f.show(*this, active);
    return;
  }
  const auto [unselected, enhanced] = field_attrs(f);
  const std::string text = buf_ ? buf_->text() : shown_text(f, value());
  screen().put(f.row, f.col, text, active ? enhanced : unselected, active);
}

void Get::assign() {
  if (!buf_ || !buf_->changed()) return;
  // An impossible date has no value, so the binding keeps what it had.
  if (auto v = buf_->value(today())) {
    field().bind.set(*v);
    written_ = true;
  }
}

void Get::undo() {
  if (!written_) return;
  field().bind.set(original_);
  written_ = false;
}

// The typed value is bound first, so that the range and the check see it through value(). The
// range applies only to a changed number and includes both ends; the check runs even on an
// unchanged field, but not after a range refusal. The buffer is then reloaded, as the check may
// have set another value.
bool Get::post_validate() {
  assign();
  Field& f = field();
  bool ok = true;
  if (f.range && changed()) {
    const Value v = value();
    if (type_of(v) == ValueType::Number) {
      const double lo = f.range->lo(), hi = f.range->hi();
      const double x = as_number(v);
      if (x < lo || x > hi) {
        form_.flash("Range: " + plain_number(lo) + " - " + plain_number(hi));
        ok = false;
      }
    }
  }
  if (ok && f.check) ok = f.check(*this);
  if (buf_) {
    buf_->reload(value());
    display(true);
  }
  return ok;
}

void Get::exit_on(Key k) {
  form_.exit_key_ = k;
  // Tells read_field() not to replace this key with the last one pressed.
  exit_named_ = true;
}

bool Get::hot_key(Key k) {
  if (!keyboard().bound(k)) return false;
  // The bound action may look at the field, so it must find what has been typed so far.
  assign();
  keyboard().dispatch(k);
  if (buf_) display(true);
  return true;
}

ReadExit Get::read() {
  Field& f = field();
  buf_.emplace(value(), Picture::parse(f.picture), f.width);
  display(true);
  for (;;) {
    screen().set_cursor(f.row, f.col + buf_->pos());
    const Key k = keyboard().wait();
    // A message stays up until the next key. Clearing it before Ins is handled matters, because
    // both use the top row from column 60.
    form_.clear_flash();
    if (hot_key(k)) continue;
    exit_on(k);  // before the checks, which may read keys of their own
    std::optional<ReadExit> exit;
    switch (k) {
      case Key::Enter: exit = ReadExit::Enter; break;
      case Key::Down:
      case Key::Tab: exit = ReadExit::Down; break;
      case Key::Up:
      case Key::ShiftTab: exit = ReadExit::Up; break;
      case Key::PgDn:
      case Key::PgUp: exit = ReadExit::Write; break;
      case Key::CtrlW:  // accepts as PgDn does, and callers see it so
        exit_on(Key::PgDn);
        exit = ReadExit::Write;
        break;
      case Key::CtrlHome: exit = ReadExit::First; break;
      case Key::CtrlEnd: exit = ReadExit::Last; break;
      case Key::Esc: exit = ReadExit::Escape; break;
      case Key::Ins:
        // The setting is shared, so the mode carries over to the next field.
        ui_settings().insert = !ui_settings().insert;
        form_.show_insert(ui_settings().insert);
        break;
      case Key::Left: buf_->left(); break;
      case Key::Right: buf_->right(); break;
      case Key::Home: buf_->home(); break;
      case Key::End: buf_->end(); break;
      case Key::Backspace: buf_->backspace(); break;
      case Key::Del: buf_->del(); break;
      case Key::CtrlLeft: buf_->word_left(); break;
      case Key::CtrlRight: buf_->word_right(); break;
      case Key::CtrlT: buf_->delete_word(); break;
      case Key::CtrlY: buf_->clear_to_end(); break;
      case Key::NoCp437:
        // Said, not dropped without a word: the tables hold CP437 only.
        if (f.typing) form_.flash("Character not available");
        break;
      default:
        // A character that fills the last place leaves the field as Enter would, unless the form
        // asks for confirmation.
        if (is_char(k) && f.typing && buf_->type(char_of(k), ui_settings().insert) && buf_->typed_out() &&
            !form_.confirm)
          exit = ReadExit::Enter;
        break;
    }
    display(true);
    if (!exit) continue;
    if (*exit == ReadExit::Escape) {
      undo();
      // With the buffer gone, display() shows the bound value, here the one just put back.
      buf_.reset();
      display(false);
      return *exit;
    }
    // Tested before post_validate(), where assign() would pass over the bad date and the old value
    // would be checked instead.
    if (buf_->type() == ValueType::Date && !buf_->value(today())) {
      form_.flash("Invalid Date");
      buf_->home();
      continue;
    }
    if (!post_validate()) continue;
    buf_.reset();
    display(false);
    return *exit;
  }
}

// --- Form ----------------------------------------------------------------

Form::Form(std::vector<Field> fields) : fields_(std::make_move_iterator(fields.begin()), std::make_move_iterator(fields.end())) {}

Field& Form::add(Field f) {
  fields_.push_back(std::move(f));
  return fields_.back();
}

void Form::display() {
  ScreenUpdate update(screen());
  for (int i = 0; i < size(); ++i) Get(*this, i).display(false);
}

void Form::flash(const std::string& text) {
  // An older message goes first, otherwise its text would be saved as the background.
  clear_flash();
  // "Invalid Date" starts at column 60; on an 80-column screen a text of 25 characters moves left
  // to 55 so that it ends at the edge.
  const int col = std::min(60, Screen::kCols - static_cast<int>(text.size()));
  flash_ = screen().save(0, col, 0, col + static_cast<int>(text.size()) - 1);
  screen().say(0, col, text);
}

void Form::clear_flash() {
  if (!flash_) return;
  screen().restore(*flash_);
  flash_.reset();
}

void Form::show_insert(bool on) {
  // Saves only when the mark is not up yet; a second save would take "Ins" itself as the
  // background.
  if (on && !insert_) {
    insert_ = screen().save(0, 60, 0, 62);
    screen().say(0, 60, "Ins");
  } else if (!on && insert_) {
    screen().restore(*insert_);
    insert_.reset();
  }
  screen().set_cursor_shape(on ? CursorShape::Insert : CursorShape::Normal);
}

// Finds the nearest field from here on, this one included, whose condition holds. A start outside
// the form gives -1, so callers may pass pos + 1 or pos - 1 unchecked.
int Form::next_live(int from, int step) {
  for (int i = from; i >= 0 && i < size(); i += step) {
    Field& f = field(i);
    if (!f.when) return i;
    Get g(*this, i);
    current_ = &g;
    const bool ok = f.when(g);
    current_ = nullptr;
    if (ok) return i;
  }
  return -1;
}

int Form::next_typing(int from, int step) {
  for (int i = next_live(from, step); i >= 0; i = next_live(i + step, step))
    if (field(i).typing) return i;
  return -1;
}

// Returns the first field that refuses, or -1 when the form may be accepted. Fields the user never
// entered are tested too.
int Form::refused_on_accept() {
  for (int i = 0; i < size(); ++i) {
    Field& f = field(i);
    if (!f.check_on_accept) continue;
    if (f.range && type_of(f.bind.get()) == ValueType::Number) {
      const double lo = f.range->lo(), hi = f.range->hi();
      const double x = as_number(f.bind.get());
      if (x < lo || x > hi) {
        flash("Range: " + plain_number(lo) + " - " + plain_number(hi));
        return i;
      }
    }
    if (f.check) {
      Get g(*this, i);
      current_ = &g;
      const bool ok = f.check(g);
      current_ = nullptr;
      if (!ok) return i;
    }
  }
  return -1;
}

ReadExit Form::read_field(int i) {
  Get g(*this, i);
  current_ = &g;
  // Clears current_ before g goes out of scope, also when a reader throws.
  struct Reset {
    Get*& p;
    ~Reset() { p = nullptr; }
  } reset{current_};
  g.active_ = true;
  const ReadExit e = field(i).reader ? field(i).reader(g) : g.read();
  if (field(i).reader && !g.exit_named_) exit_key_ = keyboard().last();
  // Takes back what a reader of its own has set; after g.read() nothing is left to undo.
  if (e == ReadExit::Escape) g.undo();
  return e;
}

Key Form::read() {
  ReadingScope scope({}, this);
  exit_key_ = Key::None;
  display();
  // The cursor shows while the form is read, whatever the screen had.
  const CursorShape shape = screen().cursor_shape();
  const bool visible = screen().cursor_visible();
  screen().show_cursor(true);
  show_insert(ui_settings().insert);
  bool any = false;
  int pos = next_live(start, +1);
  while (pos >= 0) {
    any = true;
    scope.set_name(field(pos).name);
    const ReadExit e = read_field(pos);
    // Stays -1 unless a case finds a field, and -1 ends the loop.
    int next = -1;
    switch (e) {
      case ReadExit::Escape: break;
      case ReadExit::Write: next = refused_on_accept(); break;
      case ReadExit::Enter:
        next = next_live(pos + 1, +1);
        // In a form of three fields, Enter on the last finds nothing from index 3 on, so the form
        // is accepted unless a field refuses, which then becomes current.
        if (next < 0) next = refused_on_accept();
        break;
      case ReadExit::Down:
        next = next_live(pos + 1, +1);
        // The search back starts at this field, so the bar stays put unless its own condition has
        // turned false.
        if (next < 0 && !ui_settings().exit_at_ends) next = next_live(pos, -1);
        break;
      case ReadExit::Up:
        next = next_live(pos - 1, -1);
        if (next < 0 && !ui_settings().exit_at_ends) next = next_live(pos, +1);
        break;
      case ReadExit::First:
        next = next_typing(0, +1);
        if (next < 0) next = pos;
        break;
      case ReadExit::Last:
        next = next_typing(size() - 1, -1);
        if (next < 0) next = pos;
        break;
    }
    pos = next;
  }
  // The message comes off before the insert mark: it may lie over the mark, and its saved patch
  // would bring "Ins" back.
  clear_flash();
  show_insert(false);
  screen().set_cursor_shape(shape);
  screen().show_cursor(visible);
  if (!any) exit_key_ = Key::None;
  return exit_key_;
}

// --- FormBuilder ---------------------------------------------------------

namespace {
FormBuilder*& innermost_builder() {
  static FormBuilder* b = nullptr;
  return b;
}
}  // namespace

// Builders nest: each remembers the one before it and reinstates it when destroyed, so they must
// end in reverse order of creation.
FormBuilder::FormBuilder() : outer_(innermost_builder()) { innermost_builder() = this; }
FormBuilder::~FormBuilder() { innermost_builder() = outer_; }

Form& building_form() {
  if (!innermost_builder()) throw std::logic_error("no form is being built");
  return innermost_builder()->form();
}

namespace {
const RunStateEntry kRunState{"form being built (FormBuilder)", nullptr};
}  // namespace

}  // namespace lr
