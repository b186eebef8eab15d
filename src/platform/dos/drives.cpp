/*
 * Keeps up to 26 drive roots, one optional slot per letter, and translates between letters and
 * host directories. The map method stores each root absolute, normalized and without a trailing
 * separator. The locate method relies on that form, because it compares paths name by name and
 * never looks at the disk.
 */
#include "platform/dos/drives.h"

#include <cstdlib>

#include "platform/core/text.h"

namespace lr {

char drive_letter(char c) {
  const char u = ascii_upper(c);
  // The 0 result doubles as "not a letter", so callers can test it before computing a slot with l
  // - 'A'.
  return (u >= 'A' && u <= 'Z') ? u : 0;
}

EnvLookup host_environment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
  };
}

DriveTable DriveTable::from_environment(const EnvLookup& env) {
  DriveTable t;
  // Mapped before the loop so that a setting for C replaces it; an empty setting counts as unset.
  t.map('C', "/");
  for (char l = 'A'; l <= 'Z'; ++l) {
    const auto v = env(std::string("LANEROLL_DRIVE_") + l);
    if (v && !v->empty()) t.map(l, *v);
  }
  return t;
}

void DriveTable::map(char letter, std::filesystem::path root) {
  const char l = drive_letter(letter);
  if (!l) return;
  auto r = std::filesystem::absolute(root).lexically_normal();
  // "/srv/data/" has an empty last name, which parent_path() removes; "/" also lacks one but must
  // stay.
  if (!r.has_filename() && r != r.root_path()) r = r.parent_path();
  roots_[l - 'A'] = r;
}

std::optional<std::filesystem::path> DriveTable::root(char letter) const {
  const char l = drive_letter(letter);
  if (!l) return std::nullopt;
  return roots_[l - 'A'];
}

bool DriveTable::removable(char letter) {
  const char l = drive_letter(letter);
  return l == 'A' || l == 'B';
}

namespace {

// The path of dir below root, or nullopt when root does not hold it.
std::optional<std::filesystem::path> below(const std::filesystem::path& root,
                                           const std::filesystem::path& dir) {
  auto d = dir.begin();
  for (const auto& r : root) {
    if (r.empty()) continue;  // the empty name after a trailing separator
    // Whole names are compared, so "/srv/data" does not hold "/srv/database".
    if (d == dir.end() || r != *d) return std::nullopt;
    ++d;
  }
  std::filesystem::path rest;
  for (; d != dir.end(); ++d)
    if (!d->empty()) rest /= *d;
  return rest;
}

}  // namespace

std::optional<DriveTable::Place> DriveTable::locate(const std::filesystem::path& host_dir) const {
  const auto dir = host_dir.lexically_normal();
  std::optional<Place> best;
  std::size_t best_depth = 0;
  for (int i = 0; i < 26; ++i) {
    if (!roots_[i]) continue;
    auto rest = below(*roots_[i], dir);
    if (!rest) continue;
    const auto depth = static_cast<std::size_t>(std::distance(roots_[i]->begin(), roots_[i]->end()));
    // "/srv/data" has depth 3 and beats "/" with depth 1. With equal roots the earlier letter
    // stays.
    if (!best || depth > best_depth) {
      best = Place{static_cast<char>('A' + i), *rest};
      best_depth = depth;
    }
  }
  return best;
}

}  // namespace lr
