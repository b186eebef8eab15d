#include "publish/site_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/dos/disk.h"

namespace lr {
namespace fs = std::filesystem;

namespace {

bool is_directory(const std::string& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;
}

// Every file below `dir`, by its path inside it.
void list_files(const fs::path& dir, const fs::path& inside, std::set<std::string>& out, bool& other) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir / inside, ec)) {
    const fs::path rel = inside / e.path().filename();
    const auto type = e.symlink_status(ec).type();
    if (type == fs::file_type::directory)
      list_files(dir, rel, out, other);
    else if (type == fs::file_type::regular)
      out.insert(rel.generic_string());
    else
      other = true;
  }
  if (ec) other = true;
}

}  // namespace

// ----------------------------------------------------------------- File

SiteDirectory::File::File(SiteDirectory& site, std::string relative)
    : site_(site), relative_(std::move(relative)) {
  path_ = site_.new_ + "/" + relative_;
  if (site_.out_existed_) {
    old_path_ = site_.out_ + "/" + relative_;
    old_fd_.reset(::open(old_path_.c_str(), O_RDONLY | O_CLOEXEC));
  }
  same_ = old_fd_.open();
  site_.files_.insert(relative_);
}

SiteDirectory::File::~File() {
  if (!finished_) site_.all_same_ = false;
}

void SiteDirectory::File::fail(int err) const { site_.fail(relative_, err); }

void SiteDirectory::File::make_new() {
  if (int err = disk::create(path_, fd_)) fail(err);
  // What came before is the old file's bytes: they come from it.
  std::string piece;
  for (uint64_t at = 0; at < written_;) {
    piece.resize(static_cast<size_t>(std::min<uint64_t>(kPiece, written_ - at)));
    size_t got = 0;
    if (int err = disk::pread_all(old_fd_.get(), piece.data(), piece.size(), at, &got)) fail(err);
    if (got != piece.size()) fail(EIO);
    if (int err = disk::pwrite_all(fd_.get(), piece.data(), piece.size(), at)) fail(err);
    at += piece.size();
  }
}

void SiteDirectory::File::write_out() {
  if (buf_.empty()) return;
  if (same_) {
    old_buf_.resize(buf_.size());
    size_t got = 0;
    const int err = disk::pread_all(old_fd_.get(), old_buf_.data(), old_buf_.size(), written_, &got);
    same_ = !err && got == buf_.size() && std::memcmp(old_buf_.data(), buf_.data(), buf_.size()) == 0;
  }
  if (!same_) {
    if (!fd_.open()) make_new();
    if (int err = disk::pwrite_all(fd_.get(), buf_.data(), buf_.size(), written_)) fail(err);
  }
  written_ += buf_.size();
  buf_.clear();
}

void SiteDirectory::File::finish() {
  write_out();
  if (same_) {
    // An old file that goes on past the end differs.
    struct stat st {};
    same_ = ::fstat(old_fd_.get(), &st) == 0 && static_cast<uint64_t>(st.st_size) == written_;
  }
  // The same bytes: the old file itself goes into the new site, so nothing
  // about it changes. A file system without hard links gets them once more.
  const bool linked = same_ && disk::link(old_path_, path_) == 0;
  if (!linked) {
    if (!fd_.open()) make_new();
    site_.to_sync_.push_back(path_);
  }
  if (!same_) site_.all_same_ = false;
  fd_.reset();
  finished_ = true;
}

// -------------------------------------------------------------- the site

SiteDirectory::SiteDirectory(const std::string& outdir) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(outdir), ec).lexically_normal();
  if (ec || outdir.empty()) throw PublishError(outdir, "not a path");
  if (!p.has_filename()) p = p.parent_path();  // "site/" is "site"
  // A link to a directory: the site replaces the directory it leads to.
  struct stat st {};
  if (::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) p = fs::canonical(p, ec);
  out_ = p.string();
  if (ec || !p.has_filename() || p == p.root_path())
    throw PublishError(outdir, "not a directory it can replace");
  parent_ = p.parent_path().string();
  const std::string name = p.filename().string();
  new_ = parent_ + "/." + name + ".laneroll-new";
  old_ = parent_ + "/." + name + ".laneroll-old";

  if (int err = disk::make_directories(parent_)) fail("", err);
  settle_leftovers();
  out_existed_ = exists(out_);
  if (out_existed_ && !is_directory(out_)) fail("", ENOTDIR);
  if (out_existed_) refuse_if_not_a_site();
  // OUTDIR itself may be writable where its parent is not (a folder of
  // one's own in /var/www): say which directory refused.
  if (int err = disk::make_directory(new_))
    throw PublishError(out_, std::string(std::strerror(err)) + " in " + parent_ +
                                 ", where the new site is made before it takes its place");
  // The new site keeps the old one's permissions (a web server's group may
  // have been given it).
  if (out_existed_ && ::stat(out_.c_str(), &st) == 0) ::chmod(new_.c_str(), st.st_mode & 07777);
}

SiteDirectory::~SiteDirectory() {
  if (!committed_) erase_tree(new_);
}

void SiteDirectory::fail(const std::string& what, int err) const {
  throw PublishError(out_, what.empty() ? std::strerror(err) : what + ": " + std::strerror(err));
}

void SiteDirectory::erase_tree(const std::string& dir) const {
  if (!is_directory(dir)) return;
  std::error_code ec;
  std::vector<std::string> entries;
  for (const auto& e : fs::directory_iterator(dir, ec)) entries.push_back(e.path().string());
  for (const std::string& e : entries) {
    if (is_directory(e))
      erase_tree(e);
    else
      disk::remove_outside(e);
  }
  disk::remove_outside(dir);
}

void SiteDirectory::settle_leftovers() {
  erase_tree(new_);
  if (is_directory(new_)) fail("." + fs::path(new_).filename().string(), EEXIST);
  if (!is_directory(old_)) return;
  if (!exists(out_)) {
    // A run cut off between its two renames: the old site goes back.
    if (int err = disk::rename_outside(old_, out_)) fail("", err);
    disk::sync_directory(parent_);
    return;
  }
  erase_tree(old_);
}

void SiteDirectory::refuse_if_not_a_site() const {
  std::error_code ec;
  if (fs::is_empty(out_, ec)) return;
  const int fd = ::open((out_ + "/league.json").c_str(), O_RDONLY | O_CLOEXEC);
  std::string head(kSiteSignature.size(), '\0');
  const ssize_t n = fd >= 0 ? ::pread(fd, head.data(), head.size(), 0) : -1;
  if (fd >= 0) ::close(fd);
  if (n == static_cast<ssize_t>(head.size()) && head == kSiteSignature) return;
  throw PublishError(out_, "it holds files that are not a site Laneroll wrote; name a new or empty directory");
}

std::unique_ptr<SiteDirectory::File> SiteDirectory::open(std::string_view relative) {
  return std::unique_ptr<File>(new File(*this, std::string(relative)));
}

void SiteDirectory::write(std::string_view relative, std::string_view bytes) {
  const auto f = open(relative);
  f->text().assign(bytes);
  f->finish();
}

void SiteDirectory::make_folder(std::string_view relative) {
  const std::string rel(relative);
  if (int err = disk::make_directory(new_ + "/" + rel)) fail(rel, err);
  folders_.insert(rel);
}

bool SiteDirectory::same_as_old() const {
  if (!out_existed_ || !all_same_) return false;
  std::set<std::string> old_files;
  bool other = false;
  list_files(out_, {}, old_files, other);
  return !other && old_files == files_;
}

bool SiteDirectory::commit() {
  if (same_as_old()) {
    erase_tree(new_);
    committed_ = true;
    return false;
  }
  // The new files' bytes, and their names, are on the disk before the
  // directory that holds them takes OUTDIR's place. A few files are synced
  // each on its own; many (a first site, a change every page shows) in one
  // flush of the file system, which also waits for whatever else is being
  // written there.
  int synced = to_sync_.size() > kSyncEachLimit ? disk::sync_file_system(new_) : ENOTSUP;
  if (synced == ENOTSUP) {
    synced = 0;
    for (const std::string& f : to_sync_)
      if ((synced = disk::sync_file(f)) != 0) break;
  }
  if (synced) fail("", synced);
  for (const std::string& f : folders_)
    if (int err = disk::sync_directory(new_ + "/" + f)) fail(f, err);
  if (int err = disk::sync_directory(new_)) fail("", err);
  std::string old_site;
  if (!exists(out_)) {
    if (int err = disk::rename_outside(new_, out_)) fail("", err);
  } else if (const int err = disk::exchange(new_, out_); err == 0) {
    old_site = new_;
  } else if (err == ENOTSUP || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP) {
    if (int e = disk::rename_outside(out_, old_)) fail("", e);
    if (int e = disk::rename_outside(new_, out_)) {
      disk::rename_outside(old_, out_);
      fail("", e);
    }
    old_site = old_;
  } else {
    fail("", err);
  }
  committed_ = true;
  // Past the point of no return: a failure to sync or to tidy up leaves
  // the new site in place (the next run tidies what is left).
  disk::sync_directory(parent_);
  if (!old_site.empty()) erase_tree(old_site);
  return true;
}

}  // namespace lr
