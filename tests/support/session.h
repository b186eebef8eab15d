#pragma once
// A headless run of the program for tests: an 80x25 screen that nobody sees,
// a fixed date, scripted keys, and (optionally) a temporary data directory.

#include <filesystem>
#include <string>

#include "platform/core/date.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/table/workarea.h"

namespace lr::test {

// A fresh directory under the system's temporary directory, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// A file's bytes (empty when it cannot be read).
std::string file_bytes(const std::filesystem::path& file);

class Session {
 public:
  // The fixed date of every test unless a test sets another.
  static Date default_today() { return *Date::from_ymd(2026, 12, 22); }

  explicit Session(Date today = default_today(), bool colour = true);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Screen& screen() { return screen_; }
  ScriptedKeys& keys() { return keys_; }
  FakeClock& clock() { return clock_; }
  Keyboard& keyboard() { return keyboard_; }
  HeadlessBackend& backend() { return backend_; }
  // The run's work areas (no table open, deleted records hidden, tables
  // stamped with the session's date). Point them at a TempDir with
  // tables().set_data_directory(dir.str()).
  WorkAreas& tables() { return areas_; }

  // Row text, with trailing blanks removed.
  std::string row(int r) const;
  // The whole screen as 25 lines of text (trailing blanks removed), for
  // failure messages and snapshots.
  std::string dump() const;
  // Text at row r from column c, n characters.
  std::string text(int r, int c, int n) const { return screen_.row_text(r, c, c + n - 1); }

 private:
  FakeClock clock_;
  ScriptedKeys keys_;
  Keyboard keyboard_;
  HeadlessBackend backend_;
  Screen screen_;
  WorkAreas areas_;
};

}  // namespace lr::test
