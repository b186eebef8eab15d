/*
 * Parses a file's bytes, matches its header cells to columns and keeps the rows that can be read
 * by column. A fault in the parsing or the header refuses the whole file, while a bad row is
 * reported and left out. The matches are kept as addresses of Column objects, so cell and name
 * must be given the very objects that read was given, and these must outlive the sheet.
 */
#include "roster/roster_sheet.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/cp437.h"
#include "platform/core/utf8.h"

namespace lr::roster {
namespace {

bool blank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

// Both sides go through header_key, so " last  year's AVG" finds "Last Year's Avg". The first
// column whose label or alias matches is taken.
const Column* column_named(const std::vector<Column>& columns, std::string_view header) {
  const std::string key = header_key(header);
  for (const Column& c : columns)
    if (header_key(c.label) == key || (!c.alias.empty() && header_key(c.alias) == key)) return &c;
  return nullptr;
}

std::string known_names(const std::vector<Column>& columns) {
  std::string s;
  for (const Column& c : columns) (s += s.empty() ? "" : ", ") += c.label;
  return s;
}

}  // namespace

std::optional<Sheet> Sheet::read(std::string_view bytes, const std::vector<Column>& columns,
                                 std::vector<Fault>& faults) {
  auto parsed = csv::read(bytes);
  if (const auto* f = std::get_if<csv::Fault>(&parsed)) {
    faults.push_back({f->line, "", f->message});
    return std::nullopt;
  }
  csv::Document& doc = std::get<csv::Document>(parsed);
  if (doc.records.empty()) {
    faults.push_back({1, "", "the file is empty: its first row must name the columns"});
    return std::nullopt;
  }
  Sheet sheet;
  sheet.separator_ = doc.separator;
  const csv::Record& head = doc.records.front();
  sheet.header_ = head.fields;
  std::vector<bool> unnamed(head.fields.size(), false);
  // Faults the caller's list already held must not refuse this file, so only growth from here
  // counts.
  const std::size_t before = faults.size();
  for (std::size_t i = 0; i < head.fields.size(); ++i) {
    const std::string& h = head.fields[i];
    if (blank(h)) {
      unnamed[i] = true;  // an empty column a spreadsheet added; nothing may stand in it
      continue;
    }
    const Column* c = column_named(columns, h);
    if (!c) {
      faults.push_back({head.line, h, "no such column (the columns are " + known_names(columns) + ")"});
      continue;
    }
    // Compares columns, not header texts, so a label and its alias side by side are caught as
    // well. The places are told counting from 1.
    for (const auto& [other, at] : sheet.found_)
      if (other == c) faults.push_back({head.line, h, "named twice, as columns " + std::to_string(at + 1) +
                                                          " and " + std::to_string(i + 1)});
    sheet.found_.push_back({c, i});
  }
  // Checked after the whole header, so that one run reports all its faults together.
  if (faults.size() != before) return std::nullopt;
  for (std::size_t r = 1; r < doc.records.size(); ++r) {
    csv::Record& row = doc.records[r];
    // A row a spreadsheet saves with every cell empty (";;;;") is a blank line.
    if (std::all_of(row.fields.begin(), row.fields.end(), blank)) continue;
    bool ok = true;
    // Stops at the first fault, so a row reports one at most. Blank cells are passed over, which
    // lets a row with empty cells beyond the header's length stand.
    for (std::size_t i = 0; i < row.fields.size() && ok; ++i) {
      if (blank(row.fields[i])) continue;
      if (i >= head.fields.size()) {
        faults.push_back({row.line, "", std::to_string(row.fields.size()) + " fields, but the header names " +
                                            std::to_string(head.fields.size()) + " columns"});
        ok = false;
      } else if (unnamed[i]) {
        faults.push_back({row.line, "", "a value in column " + std::to_string(i + 1) + ", which the header leaves "
                                        "without a name"});
        ok = false;
      }
    }
    // A short row is refused even if only blank cells are missing, because cell() indexes a row by
    // the header's places: with five columns, a row of three would be read past its end.
    if (ok && row.fields.size() < head.fields.size()) {
      faults.push_back({row.line, "", std::to_string(row.fields.size()) + " fields, but the header names " +
                                          std::to_string(head.fields.size()) + " columns"});
      ok = false;
    }
    // Moving the row out leaves the header record untouched, as the loop began below it.
    if (ok) sheet.rows_.push_back(std::move(row));
  }
  return sheet;
}

std::optional<std::string_view> Sheet::cell(const csv::Record& row, const Column& c) const {
  for (const auto& [col, at] : found_)
    if (col == &c) return std::string_view(row.fields[at]);
  return std::nullopt;
}

// Falls back to the column's own label when the file lacks the column, so a fault about it can
// still be named.
std::string Sheet::name(const Column& c) const {
  for (const auto& [col, at] : found_)
    if (col == &c) return header_[at];
  return c.label;
}

std::optional<std::string> field_text(std::string_view cell, int width, std::string& fault) {
  char32_t refused = 0;
  auto text = cp437_from_utf8(cell, &refused);
  if (!text) {
    // The refused character picks the message: a line break and a control character cannot be
    // shown usefully, so they are described, the latter by its code, such as U+0007; others are
    // printed as they are.
    if (refused == U'\n' || refused == U'\r') {
      fault = "\"" + std::string(cell) + "\" holds a line break, which a field cannot hold";
    } else if (refused < 0x20 || refused == 0x7F || (refused >= 0x80 && refused < 0xA0)) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(refused));
      fault = "\"" + std::string(cell) + "\" holds the control character " + code;
    } else {
      std::string ch;
      append_utf8(ch, refused);
      fault = "\"" + std::string(cell) + "\" holds " + ch + ", which has no letter in the tables' character set";
    }
    return std::nullopt;
  }
  // Measured after the conversion, when each character is one byte: "é" takes two bytes in the
  // file but one place in the field.
  if (static_cast<int>(text->size()) > width) {
    fault = "\"" + std::string(cell) + "\" is " + std::to_string(text->size()) + " characters long; the field holds " +
            std::to_string(width);
    return std::nullopt;
  }
  // Padded to the full width, so that the result compares equal to the stored field when nothing
  // changed.
  text->resize(static_cast<std::size_t>(width), ' ');
  return text;
}

}  // namespace lr::roster
