#pragma once
// Where the site goes, and how it gets there whole. Every file is written
// into a hidden directory beside OUTDIR (.NAME.laneroll-new) and synced;
// that directory then takes OUTDIR's place in one rename, so a reader sees
// the old site or the new one and never a mix, and a failure or a crash at
// any point leaves the old one as it was:
//
//   1. Leftovers of a run cut off are settled first: a .NAME.laneroll-new
//      is erased; a .NAME.laneroll-old (the old site set aside, below)
//      goes back to OUTDIR when OUTDIR is missing, else is erased.
//   2. The files go into .NAME.laneroll-new. Each is compared with the
//      file of the same name in OUTDIR as it comes: a file that comes out
//      the same is a hard link to the old one (same bytes, same time stamp,
//      so a synced folder sends nothing for it), never written or synced;
//      one that differs is written once it parts from the old one (the old
//      bytes before that point, the new after) and synced.
//   3. When every file came out the same and OUTDIR holds no other, the
//      new directory is erased and OUTDIR is not touched at all.
//   4. Otherwise the new directory's names are synced and it trades places
//      with OUTDIR in one step (renameat2 RENAME_EXCHANGE; a first site is
//      a plain rename). Where the file system cannot exchange, OUTDIR is
//      renamed to .NAME.laneroll-old and the new directory to OUTDIR: a
//      crash between leaves no OUTDIR until step 1 of the next run puts the
//      old site back.
//   5. The parent directory is synced; the old site is erased.
//
// OUTDIR belongs to the site: it must be missing, empty, or a site this
// program wrote (its league.json says so). Anything else is refused, so a
// mistyped OUTDIR never erases a directory of other files.

#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/disk.h"

namespace lr {

// The site could not be written: "cannot write the site in OUTDIR: why".
class PublishError : public std::runtime_error {
 public:
  PublishError(const std::string& outdir, const std::string& why)
      : std::runtime_error("cannot write the site in " + outdir + ": " + why), why_(why) {}
  const std::string& why() const { return why_; }

 private:
  std::string why_;
};

// The first bytes of league.json, by which a directory is known as a site.
inline constexpr std::string_view kSiteSignature = "{\n  \"format\": \"laneroll league\",\n";

class SiteDirectory {
 public:
  explicit SiteDirectory(const std::string& outdir);
  ~SiteDirectory();  // without commit(): the new files are erased
  SiteDirectory(const SiteDirectory&) = delete;
  SiteDirectory& operator=(const SiteDirectory&) = delete;

  // One file of the new site, written as it grows.
  class File {
   public:
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    // Append here; the text goes to the disk in large pieces.
    std::string& text() { return buf_; }
    // Writes the text out once there is enough of it.
    void spill() {
      if (buf_.size() >= kPiece) write_out();
    }
    // Everything written (the commit syncs it), or the file linked to its
    // old copy when it came out the same.
    void finish();

   private:
    friend class SiteDirectory;
    static constexpr size_t kPiece = 256 * 1024;
    File(SiteDirectory& site, std::string relative);
    // Compares the text with the old file while they are the same; once
    // they differ the new file is made and the text written to it.
    void write_out();
    // The new file, holding the bytes handled so far (the old file's).
    void make_new();
    [[noreturn]] void fail(int err) const;

    SiteDirectory& site_;
    std::string relative_, path_, old_path_;
    Fd fd_, old_fd_;
    uint64_t written_ = 0;  // bytes of the text handled
    bool same_ = true;      // the bytes so far are the old file's (and the new file not made)
    bool finished_ = false;
    std::string buf_, old_buf_;
  };

  // A new file of the site by its path inside it ("bowler/0012.html");
  // its folder must have been made (make_folder).
  std::unique_ptr<File> open(std::string_view relative);
  // A whole small file.
  void write(std::string_view relative, std::string_view bytes);
  void make_folder(std::string_view relative);

  // Every file finished: the new site takes OUTDIR's place. False when it
  // came out the same as the site already there, which is left untouched.
  bool commit();

  // OUTDIR as it is worked on (absolute, its link followed).
  const std::string& path() const { return out_; }

 private:
  [[noreturn]] void fail(const std::string& what, int err) const;
  void settle_leftovers();
  void refuse_if_not_a_site() const;
  bool same_as_old() const;
  void erase_tree(const std::string& dir) const;

  std::string out_, parent_, new_, old_;
  bool out_existed_ = false;
  bool committed_ = false;
  std::set<std::string> folders_;   // made in the new site ("bowler")
  std::set<std::string> files_;     // written ("index.html", "bowler/0012.html")
  std::vector<std::string> to_sync_;  // the new files whose bytes are new
  static constexpr size_t kSyncEachLimit = 32;
  bool all_same_ = true;
};

}  // namespace lr
