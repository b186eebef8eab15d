#include "platform/dos/power_cut.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace lr::power_cut {
namespace {

using Id = std::pair<dev_t, ino_t>;
using Survival = WriteFaults::Survival;
constexpr size_t kSector = 512;

// A write (or a cut to `at`) since the file's last sync.
struct Change {
  bool cut = false;
  uint64_t at = 0;
  std::string bytes;
};

// One file as the disk holds it: what its last sync put there, and the
// changes since. A file erased and one made later on the same inode are
// two of these. A directory in a followed one is one too, with no bytes:
// its name comes and goes (a directory made, one renamed) with its
// parent's names.
struct Node {
  std::string synced;
  std::vector<Change> since;
  std::string path;  // its last name, for one whose directory is not followed
  bool directory = false;
};

// A change of names in a directory: each name to a file, or to none.
using NameChange = std::vector<std::pair<std::string, std::optional<size_t>>>;

struct Dir {
  std::string path;
  std::map<std::string, size_t> synced, now;  // name -> node
  std::vector<NameChange> since;
};

struct Model {
  bool on = false;
  Survival survival;
  std::vector<Node> nodes;
  std::map<Id, size_t> live;  // the node each inode of a name holds now
  std::map<Id, size_t> directories;  // the node of each directory in a followed one
  std::map<Id, Dir> dirs;
};

Model& model() {
  static Model m;
  return m;
}

std::string name_in(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string dir_of(const std::string& path) {
  const std::string d = parent_directory(path);
  return d.empty() ? std::string(".") : d;
}

std::string read_descriptor(int fd) {
  std::string out;
  char buf[65536];
  for (uint64_t at = 0;;) {
    const ssize_t n = ::pread(fd, buf, sizeof buf, static_cast<off_t>(at));
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
    at += static_cast<uint64_t>(n);
  }
  return out;
}

std::string read_path(const std::string& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  return fd.open() ? read_descriptor(fd.get()) : std::string();
}

std::string path_of_descriptor(int fd) {
  char buf[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// The node of a file on disk, followed from now with the bytes it holds.
size_t node_of(const Id& id, const std::string& path, int fd) {
  Model& m = model();
  if (auto it = m.live.find(id); it != m.live.end()) return it->second;
  Node n;
  n.synced = fd >= 0 ? read_descriptor(fd) : read_path(path);
  n.path = path;
  m.nodes.push_back(std::move(n));
  m.live[id] = m.nodes.size() - 1;
  return m.nodes.size() - 1;
}

std::optional<Id> regular_file(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return Id{st.st_dev, st.st_ino};
}

// The node of the directory at `path`, when there is one.
std::optional<size_t> directory_node(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  Model& m = model();
  const Id id{st.st_dev, st.st_ino};
  if (auto it = m.directories.find(id); it != m.directories.end()) return it->second;
  m.nodes.push_back(Node{{}, {}, path, true});
  return m.directories[id] = m.nodes.size() - 1;
}

// The directory of `path`, followed from now with the names it holds.
Dir* directory(const std::string& path, bool follow) {
  Model& m = model();
  const std::string d = dir_of(path);
  struct stat st {};
  if (::stat(d.c_str(), &st) != 0) return nullptr;
  const Id id{st.st_dev, st.st_ino};
  if (auto it = m.dirs.find(id); it != m.dirs.end()) return &it->second;
  if (!follow) return nullptr;
  Dir dir;
  dir.path = d;
  if (DIR* h = ::opendir(d.c_str())) {
    while (const dirent* e = ::readdir(h)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      const std::string full = d + "/" + name;
      if (const auto f = regular_file(full))
        dir.now[name] = node_of(*f, full, -1);
      else if (const auto sub = directory_node(full))
        dir.now[name] = *sub;
    }
    ::closedir(h);
  }
  dir.synced = dir.now;
  return &m.dirs.emplace(id, std::move(dir)).first->second;
}

Node* node_of_descriptor(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return nullptr;
  Model& m = model();
  const size_t n = node_of({st.st_dev, st.st_ino}, path_of_descriptor(fd), fd);
  return &m.nodes[n];
}

// A file that lost a name and has no other one here: a file made later on
// its inode is another.
void let_go_if_nameless(size_t node) {
  Model& m = model();
  for (const auto& [id, d] : m.dirs)
    for (const auto& [name, n] : d.now)
      if (n == node) return;
  for (auto it = m.live.begin(); it != m.live.end(); ++it)
    if (it->second == node) {
      m.live.erase(it);
      return;
    }
}

void apply_change(std::string& f, const Change& c) {
  if (c.cut) {
    f.resize(static_cast<size_t>(c.at), '\0');
    return;
  }
  const size_t end = static_cast<size_t>(c.at) + c.bytes.size();
  if (f.size() < end) f.resize(end, '\0');
  f.replace(static_cast<size_t>(c.at), c.bytes.size(), c.bytes);
}

uint64_t mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Whether a Scattered cut keeps piece `piece` of change `change` of the
// node `node`: the same answer for the same pattern every time.
bool drawn(uint64_t pattern, size_t node, size_t change, size_t piece) {
  return (mix(mix(mix(mix(pattern) ^ node) ^ change) ^ piece) & 1) != 0;
}

// The bytes of node `index` after the cut.
std::string surviving(const Node& n, size_t index, const Survival& s) {
  using W = Survival::Writes;
  std::string f = n.synced;
  const size_t keep = s.writes == W::Drop ? 0 : s.writes == W::Prefix ? n.since.size() / 2 : n.since.size();
  for (size_t i = 0; i < keep; ++i) {
    const Change& c = n.since[i];
    if (s.writes == W::OneSector && !c.cut) {
      const size_t first = kSector - static_cast<size_t>(c.at % kSector);
      apply_change(f, Change{false, c.at, c.bytes.substr(0, first)});
    } else if (s.writes == W::Scattered) {
      if (c.cut) {
        if (drawn(s.pattern, index, i, 0)) apply_change(f, c);
        continue;
      }
      // Sector by sector: the first piece runs to the first sector boundary.
      size_t piece = 0;
      for (size_t at = 0; at < c.bytes.size(); ++piece) {
        const size_t len = std::min(c.bytes.size() - at, kSector - static_cast<size_t>((c.at + at) % kSector));
        if (drawn(s.pattern, index, i, piece)) apply_change(f, Change{false, c.at + at, c.bytes.substr(at, len)});
        at += len;
      }
    } else {
      apply_change(f, c);
    }
  }
  return f;
}

std::map<std::string, size_t> surviving(const Dir& d, Survival::Names w) {
  std::map<std::string, size_t> names = d.synced;
  const size_t n = d.since.size();
  const size_t from = w == Survival::Names::Suffix ? n / 2 : 0;
  const size_t to = w == Survival::Names::Undo ? 0 : w == Survival::Names::Prefix ? n / 2 : n;
  for (size_t i = from; i < to; ++i)
    for (const auto& [name, node] : d.since[i]) {
      if (node)
        names[name] = *node;
      else
        names.erase(name);
    }
  return names;
}

void write_file(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return;
  for (size_t at = 0; at < bytes.size();) {
    const ssize_t n = ::pwrite(fd, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
    if (n <= 0) break;
    at += static_cast<size_t>(n);
  }
  ::close(fd);
}

}  // namespace

bool following() { return model().on; }

void follow(WriteFaults::Survival survival) {
  if (!model().on) {
    model() = Model{};
    model().on = true;
  }
  model().survival = survival;
}

void stop() { model() = Model{}; }

void keep_nothing() { model().survival = Survival{Survival::Writes::Drop, Survival::Names::Undo}; }

void write(int fd, uint64_t offset, const void* bytes, size_t n) {
  if (Node* node = node_of_descriptor(fd))
    node->since.push_back(Change{false, offset, std::string(static_cast<const char*>(bytes), n)});
}

void truncate(int fd, uint64_t size) {
  if (Node* node = node_of_descriptor(fd)) node->since.push_back(Change{true, size, {}});
}

void synced(int fd) {
  Node* node = node_of_descriptor(fd);
  if (!node) return;
  for (const Change& c : node->since) apply_change(node->synced, c);
  node->since.clear();
}

void before_names(const std::string& path) {
  directory(path, true);
  if (const auto f = regular_file(path)) node_of(*f, path, -1);
}

void created(const std::string& path) {
  Dir* d = directory(path, false);
  const auto f = regular_file(path);
  if (!d || !f) return;
  Model& m = model();
  m.nodes.push_back(Node{{}, {}, path, false});
  const size_t n = m.nodes.size() - 1;
  m.live[*f] = n;
  d->now[name_in(path)] = n;
  d->since.push_back({{name_in(path), n}});
}

void made_directory(const std::string& path) {
  Dir* d = directory(path, false);
  const auto n = directory_node(path);
  if (!d || !n) return;
  d->now[name_in(path)] = *n;
  d->since.push_back({{name_in(path), *n}});
}

// The followed directories and files below the directory node `n`, now at
// `from`, are at `to` (a rename or an exchange moves them all).
void move_paths_below(size_t n, const std::string& from, const std::string& to, std::vector<std::string*>& done) {
  Model& m = model();
  if (!m.nodes[n].directory) return;
  auto move = [&](std::string& p) {
    if (std::find(done.begin(), done.end(), &p) != done.end()) return;
    if (p != from && p.rfind(from + "/", 0) != 0) return;
    p = to + p.substr(from.size());
    done.push_back(&p);
  };
  for (auto& [id, d] : m.dirs) move(d.path);
  for (size_t i = 0; i < m.nodes.size(); ++i)
    if (i != n) move(m.nodes[i].path);
}

void renamed(const std::string& from, const std::string& to) {
  Dir* a = directory(from, false);
  Dir* b = directory(to, false);
  if (!a || !b) return;
  const auto moved = a->now.find(name_in(from));
  if (moved == a->now.end()) return;
  const size_t n = moved->second;
  std::optional<size_t> replaced;
  if (auto it = b->now.find(name_in(to)); it != b->now.end()) replaced = it->second;
  a->now.erase(moved);
  b->now[name_in(to)] = n;
  Model& m = model();
  m.nodes[n].path = to;
  std::vector<std::string*> done;
  move_paths_below(n, from, to, done);  // their files are written at its new name
  if (a == b) {
    a->since.push_back({{name_in(to), n}, {name_in(from), std::nullopt}});
  } else {
    a->since.push_back({{name_in(from), std::nullopt}});
    b->since.push_back({{name_in(to), n}});
  }
  if (replaced && *replaced != n) let_go_if_nameless(*replaced);
}

void exchanged(const std::string& a, const std::string& b) {
  Dir* da = directory(a, false);
  Dir* db = directory(b, false);
  if (!da || !db) return;
  const auto ia = da->now.find(name_in(a));
  const auto ib = db->now.find(name_in(b));
  if (ia == da->now.end() || ib == db->now.end()) return;
  const size_t na = ia->second, nb = ib->second;
  ia->second = nb;
  ib->second = na;
  Model& m = model();
  m.nodes[na].path = b;
  m.nodes[nb].path = a;
  // Each path moves once: what was below a, then what was below b.
  std::vector<std::string*> done = {&m.nodes[na].path, &m.nodes[nb].path};
  move_paths_below(na, a, b, done);
  move_paths_below(nb, b, a, done);
  if (da == db) {
    da->since.push_back({{name_in(a), nb}, {name_in(b), na}});
  } else {
    da->since.push_back({{name_in(a), nb}});
    db->since.push_back({{name_in(b), na}});
  }
}

void linked(const std::string& from, const std::string& to) {
  Dir* a = directory(from, false);
  Dir* b = directory(to, false);
  if (!a || !b) return;
  const auto it = a->now.find(name_in(from));
  if (it == a->now.end()) return;
  b->now[name_in(to)] = it->second;
  b->since.push_back({{name_in(to), it->second}});
}

void removed(const std::string& path) {
  Dir* d = directory(path, false);
  if (!d) return;
  const auto it = d->now.find(name_in(path));
  if (it == d->now.end()) return;
  const size_t n = it->second;
  d->now.erase(it);
  d->since.push_back({{name_in(path), std::nullopt}});
  let_go_if_nameless(n);
}

void directory_synced(const std::string& dir) {
  Dir* d = directory((dir.empty() ? std::string(".") : dir) + "/x", false);
  if (!d) return;
  d->synced = d->now;
  d->since.clear();
}

void synced_file_system(dev_t device) {
  Model& m = model();
  for (const auto& [id, n] : m.live)
    if (id.first == device) {
      for (const Change& c : m.nodes[n].since) apply_change(m.nodes[n].synced, c);
      m.nodes[n].since.clear();
    }
  for (auto& [id, d] : m.dirs)
    if (id.first == device) {
      d.synced = d.now;
      d.since.clear();
    }
}

void cut(int status) {
  Model& m = model();
  m.on = false;
  // What each file holds now, and what the cut leaves of it.
  auto holds_now = [&](size_t n) { return surviving(m.nodes[n], n, Survival{Survival::Writes::Keep}); };
  std::map<size_t, std::string> left;
  auto content = [&](size_t n) -> const std::string& {
    auto it = left.find(n);
    if (it == left.end()) it = left.emplace(n, surviving(m.nodes[n], n, m.survival)).first;
    return it->second;
  };
  auto unchanged = [&](size_t n) { return m.nodes[n].since.empty() || content(n) == holds_now(n); };
  std::vector<bool> placed(m.nodes.size(), false);
  // Where each directory in a followed one is now, and where the cut leaves
  // it ("" for none).
  std::map<size_t, std::pair<std::string, std::string>> moved;
  std::map<const Dir*, std::map<std::string, size_t>> kept;
  for (auto& [id, d] : m.dirs) {
    const auto& names = kept[&d] = surviving(d, m.survival.names);
    for (const auto& [name, n] : d.now)
      if (m.nodes[n].directory) moved[n].first = d.path + "/" + name;
    for (const auto& [name, n] : names)
      if (m.nodes[n].directory) moved[n].second = d.path + "/" + name;
  }
  // A directory erased whose erasure is undone is there again (an outer
  // one before those in it), to take back the files the cut leaves in it.
  std::vector<std::string> again;
  for (const auto& [n, where] : moved)
    if (where.first.empty() && !where.second.empty()) again.push_back(where.second);
  std::sort(again.begin(), again.end(), [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  for (const std::string& d : again) ::mkdir(d.c_str(), 0777);
  // The followed directories: every name as the cut leaves it. A name that
  // stays on an unchanged file is left be; one that stays on a changed file
  // is that same file (its inode) with the bytes the cut leaves it.
  for (auto& [id, d] : m.dirs) {
    const std::map<std::string, size_t>& names = kept[&d];
    for (const auto& [name, n] : d.now) {
      if (m.nodes[n].directory) continue;
      placed[n] = true;
      const auto it = names.find(name);
      if (it == names.end() || it->second != n) ::unlink((d.path + "/" + name).c_str());
    }
    std::map<size_t, std::string> first_name;  // a second name of a file is a link
    for (const auto& [name, n] : names) {
      if (m.nodes[n].directory) continue;
      const std::string path = d.path + "/" + name;
      placed[n] = true;
      const auto now = d.now.find(name);
      if (now != d.now.end() && now->second == n && unchanged(n)) continue;
      if (auto it = first_name.find(n); it != first_name.end() && ::link(it->second.c_str(), path.c_str()) == 0)
        continue;
      write_file(path, content(n));
      first_name.emplace(n, path);
    }
  }
  // Files written where no name changed: their bytes alone.
  for (const auto& [id, n] : m.live)
    if (!placed[n] && !m.nodes[n].path.empty() && !unchanged(n)) write_file(m.nodes[n].path, content(n));
  // Directories: one made whose name the cut does not keep goes with what
  // it holds; then those renamed (or exchanged) go back to the names that
  // are kept, each first aside, as one may take another's name. (A
  // directory renamed inside one renamed is not followed.)
  std::error_code ec;
  for (const auto& [n, where] : moved)
    if (!where.first.empty() && where.second.empty()) std::filesystem::remove_all(where.first, ec);
  std::vector<std::pair<std::string, std::string>> aside;
  for (const auto& [n, where] : moved)
    if (!where.first.empty() && !where.second.empty() && where.first != where.second) {
      const std::string away = dir_of(where.first) + "/.power-cut." + std::to_string(n);
      std::filesystem::rename(where.first, away, ec);
      aside.emplace_back(away, where.second);
    }
  for (const auto& [away, to] : aside) std::filesystem::rename(away, to, ec);
  ::_exit(status);
}

}  // namespace lr::power_cut
