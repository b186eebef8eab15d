/*
 * Both functions build a new string and put an escape in place of whatever could act on a
 * terminal. The screen version judges single bytes, while the stream version decodes UTF-8 first,
 * since there a control character can also be two bytes long.
 */
#include "platform/core/visible_text.h"

#include "platform/core/utf8.h"

namespace lr {
namespace {

void escape(std::string& out, unsigned char b) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[b >> 4];
  out += kHex[b & 15];
}

bool is_control(unsigned char b) { return b < 0x20 || b == 0x7F; }

}  // namespace

std::string visible_on_screen(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (is_control(b))
      escape(out, b);
    else
      out += c;
  }
  return out;
}

std::string visible_on_stream(std::string_view text, bool keep_newlines) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto b = static_cast<unsigned char>(text[0]);
    if (b < 0x80) {
      if (is_control(b) && !(keep_newlines && b == '\n'))
        escape(out, b);
      else
        out += text[0];
      text.remove_prefix(1);
      continue;
    }
    char32_t cp = 0;
    const std::size_t len = utf8_sequence(text, cp);
    // The two bytes C2 85 decode to U+0085, below 0xA0, so both are escaped. A byte that begins no
    // valid character gives length 0 and is escaped alone, so decoding resumes at the very next
    // byte.
    if (len == 0 || cp < 0xA0) {  // not UTF-8, or a C1 control
      const std::size_t n = len == 0 ? 1 : len;
      for (std::size_t i = 0; i < n; ++i) escape(out, static_cast<unsigned char>(text[i]));
      text.remove_prefix(n);
      continue;
    }
    out.append(text.substr(0, len));
    text.remove_prefix(len);
  }
  return out;
}

}  // namespace lr
