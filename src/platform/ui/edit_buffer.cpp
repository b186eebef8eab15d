/*
 * Edits one field's text in place over a mask. The constructor derives the mask and marks which
 * positions are places to type in; text, mask and marks keep one common length, and the cursor
 * hops from place to place over fixed characters. Edits also record that the user changed the
 * text. Two flags link one key to the next: a freshly loaded number is wiped by the first
 * character taken, and a field filled to its last place refuses ordinary characters until a
 * movement or deletion clears the flag.
 */
#include "platform/ui/edit_buffer.h"

#include <cstdlib>

namespace lr {

EditBuffer::EditBuffer(const Value& v, const Picture& p, int width) : pic_(p), type_(type_of(v)) {
  Value shown = v;
  if (type_ == ValueType::Text) {
    original_text_ = as_text(v);
    // A longer text is cut to the width for editing; value() puts the tail back from
    // original_text_.
    if (p.mask.empty() && width > 0) {
      std::string t = original_text_;
      t.resize(static_cast<std::size_t>(width), ' ');
      shown = t;
    }
  }
  mask_ = effective_mask(shown, pic_);
  if (type_ == ValueType::Text && !pic_.mask.empty()) mask_ = pic_.mask;
  slots_.resize(mask_.size());
  for (std::size_t i = 0; i < mask_.size(); ++i) {
    slots_[i] = type_ == ValueType::Date ? (mask_[i] != '.') : is_slot(mask_[i], type_);
  }
  if (type_ == ValueType::Number) {
    const auto pt = mask_.find('.');
    if (pt != std::string::npos) point_ = static_cast<int>(pt);
  }
  reload(shown);
}

// Works with the mask made by the constructor: the new text is padded or cut to its length, which
// keeps text and places in step.
void EditBuffer::reload(const Value& v) {
  buf_ = transform(v, pic_);
  if (type_ == ValueType::Date) buf_ = as_date(v).dtoc(mask_.size() == 10);
  buf_.resize(mask_.size(), ' ');
  clear_on_type_ = type_ == ValueType::Number;
  typed_out_ = false;
  pos_ = std::max(first_slot(), 0);
}

int EditBuffer::first_slot() const { return next_slot(-1); }
int EditBuffer::last_slot() const { return prev_slot(width()); }

int EditBuffer::next_slot(int from) const {
  for (int i = from + 1; i < width(); ++i)
    if (slot(i)) return i;
  return -1;
}

int EditBuffer::prev_slot(int from) const {
  for (int i = from - 1; i >= 0; --i)
    if (slot(i)) return i;
  return -1;
}

void EditBuffer::home() {
  clear_on_type_ = false;
  typed_out_ = false;
  pos_ = std::max(first_slot(), 0);
}

void EditBuffer::end() {
  clear_on_type_ = false;
  typed_out_ = false;
  // After the last character that is not blank, or on the last place.
  int last = -1;
  for (int i = 0; i < width(); ++i)
    if (slot(i) && buf_[static_cast<std::size_t>(i)] != ' ') last = i;
  // "AB" in five places puts the cursor on index 2; an all-blank field gives the first place.
  const int after = next_slot(last);
  pos_ = after >= 0 ? after : std::max(last_slot(), 0);
}

void EditBuffer::left() {
  clear_on_type_ = false;
  typed_out_ = false;
  const int p = prev_slot(pos_);
  if (p >= 0) pos_ = p;
}

void EditBuffer::right() {
  clear_on_type_ = false;
  typed_out_ = false;
  const int n = next_slot(pos_);
  if (n >= 0) pos_ = n;
}

// In "123-4567" with the hyphen fixed, deleting at index 0 gives "23 -4567": the digits behind the
// hyphen stay put.
void EditBuffer::del() {
  typed_out_ = false;
  if (!slot(pos_)) return;
  // Shift the rest of this run of places (up to the next fixed character) left.
  int i = pos_;
  while (slot(i + 1)) {
    buf_[static_cast<std::size_t>(i)] = buf_[static_cast<std::size_t>(i + 1)];
    ++i;
  }
  buf_[static_cast<std::size_t>(i)] = ' ';
  edited();
}

// From index 4 of "123-4567" the place before is index 2, so the hyphen is stepped over and the 3
// goes.
void EditBuffer::backspace() {
  typed_out_ = false;
  const int p = prev_slot(pos_);
  if (p < 0) return;
  pos_ = p;
  del();
}

void EditBuffer::clear_to_end() {
  typed_out_ = false;
  if (!slot(pos_)) return;
  for (int i = pos_; i < width(); ++i)
    if (slot(i)) buf_[static_cast<std::size_t>(i)] = ' ';
  edited();
}

void EditBuffer::delete_word() {
  typed_out_ = false;
  if (!slot(pos_)) return;
  // Within this run of places (up to the next fixed character).
  int end = pos_;
  while (slot(end) && !blank_at(end)) ++end;
  while (slot(end) && blank_at(end)) ++end;
  // The count is settled beforehand, as each deletion brings a blank in at the end of the run: "AB
  // CD" at index 0 takes four deletions to leave "CD" in front.
  for (int n = end - pos_; n > 0; --n) del();
}

void EditBuffer::word_right() {
  clear_on_type_ = false;
  typed_out_ = false;
  int i = pos_;
  while (i >= 0 && !blank_at(i)) i = next_slot(i);
  while (i >= 0 && blank_at(i)) i = next_slot(i);
  if (i >= 0) pos_ = i;
  else end();
}

void EditBuffer::word_left() {
  clear_on_type_ = false;
  typed_out_ = false;
  int i = prev_slot(pos_);
  while (i >= 0 && blank_at(i)) i = prev_slot(i);
  while (i >= 0) {
    const int p = prev_slot(i);
    if (p < 0 || blank_at(p)) break;
    i = p;
  }
  pos_ = i >= 0 ? i : std::max(first_slot(), 0);
}

// Fixed characters come back from the mask, but commas turn into blanks, as no digits stand around
// them any more.
void EditBuffer::clear_slots() {
  for (int i = 0; i < width(); ++i) {
    auto& c = buf_[static_cast<std::size_t>(i)];
    if (slot(i))
      c = ' ';
    else
      c = mask_[static_cast<std::size_t>(i)] == ',' ? ' ' : mask_[static_cast<std::size_t>(i)];
  }
}

// With mask 9999.99 and "12" typed into the first two of four places, pad is 2: the digits move to
// the third and fourth place and the cursor goes to the first decimal. A sign moves along with the
// digits.
void EditBuffer::point_jump() {
  if (clear_on_type_) clear_slots();
  // The whole-number part typed so far moves to the right of its places.
  std::vector<int> places;
  std::string chars;
  for (int i = 0; i < point_; ++i) {
    if (!slot(i)) continue;
    places.push_back(i);
    const char c = buf_[static_cast<std::size_t>(i)];
    if (c != ' ') chars += c;
  }
  const std::size_t pad = places.size() - std::min(places.size(), chars.size());
  for (std::size_t k = 0; k < places.size(); ++k)
    buf_[static_cast<std::size_t>(places[k])] = k < pad ? ' ' : chars[k - pad];
  const int n = next_slot(point_);
  if (n >= 0) pos_ = n;
  edited();
}

bool EditBuffer::type(unsigned char c, bool insert) {
  if (type_ == ValueType::Number && (c == '.' || c == ',') && point_ >= 0) {
    point_jump();
    return true;
  }
  // A full field takes nothing more until the cursor moves.
  if (typed_out_ || !slot(pos_)) return false;
  const char m = mask_[static_cast<std::size_t>(pos_)];
  const unsigned char ch = accept_char(m, type_, pic_.has('!'), c);
  if (!ch) return false;
  // A number's sign stands only before its digits: a hyphen typed after
  // them (a phone number typed as 555-1234) is not taken.
  if (type_ == ValueType::Number && ch == '-' && !clear_on_type_)
    for (int i = 0; i < pos_; ++i)
      if (slot(i) && buf_[static_cast<std::size_t>(i)] != ' ') return false;
  // The old number is wiped only now: a refused character has returned above and leaves it whole.
  if (clear_on_type_) clear_slots();
  if (insert) {
    int last = pos_;
    while (slot(last + 1)) ++last;
    // Runs from the right so that no character is overwritten before it is copied; the last one of
    // the run drops out.
    for (int i = last; i > pos_; --i) buf_[static_cast<std::size_t>(i)] = buf_[static_cast<std::size_t>(i - 1)];
  }
  buf_[static_cast<std::size_t>(pos_)] = static_cast<char>(ch);
  edited();
  const int n = next_slot(pos_);
  if (n >= 0)
    pos_ = n;
  else
    typed_out_ = true;
  return true;
}

std::optional<Value> EditBuffer::value(Date today) const {
  switch (type_) {
    case ValueType::Text: {
      std::string t = buf_;
      if (original_text_.size() > t.size()) t += original_text_.substr(t.size());
      return Value(t);
    }
    case ValueType::Number: {
      // Only digits in places count, so 1,234.50 with a fixed comma reads as 1234.50. Blanks are
      // passed over, and a field without digits gives 0.
      std::string s;
      bool negative = false;
      for (int i = 0; i < width(); ++i) {
        const char c = buf_[static_cast<std::size_t>(i)];
        if (i == point_) {
          s += '.';
        } else if (slot(i)) {
          if (c == '-') negative = true;
          else if (c >= '0' && c <= '9') s += c;
        }
      }
      const double v = s.empty() || s == "." ? 0.0 : std::strtod(s.c_str(), nullptr);
      return Value(negative ? -v : v);
    }
    case ValueType::Logical: {
      const char c = buf_.empty() ? 'F' : buf_[0];
      return Value(c == 'Y' || c == 'T');
    }
    case ValueType::Date: {
      auto d = parse_dtoc(buf_, today);
      if (!d) return std::nullopt;
      return Value(*d);
    }
  }
  return std::nullopt;
}

}  // namespace lr
