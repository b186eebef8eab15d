/*
 * Reads the whole header of an existing table, changes its date, record count and code page mark
 * in memory, and writes it with an end-of-file mark to another path. The source is opened
 * read-only, and it is read and checked before the target is created, so a refused table leaves
 * the target untouched.
 */
#include "platform/table/empty_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/error.h"
#include "platform/table/dbf_header.h"
#include "platform/table/file.h"

namespace lr {
namespace {

constexpr unsigned char kMemoFlag = 0x80;
constexpr char kEndOfFile = 0x1A;

std::vector<unsigned char> read_header(const std::string& from, const std::string& shown) {
  Fd fd;
  disk::retry("open", shown, [&] { return disk::open(from, O_RDONLY, fd); });
  std::vector<unsigned char> head(32);
  size_t n = 0;
  if (disk::pread_all(fd.get(), head.data(), head.size(), 0, &n) == 0 && n == 32) {
    const size_t length = dbf::u16_at(&head[8]);
    // The least length is the 32-byte prefix and the end mark. The second read starts again at 0
    // and replaces the first 32 bytes too.
    if (length >= 32 + 1) {
      head.resize(length);
      if (disk::pread_all(fd.get(), head.data(), length, 0, &n) == 0 && n == length) return head;
    }
  }
  fail(Error{"open", shown, "the table's header is cut short"});
}

}  // namespace

void write_empty_table(const std::string& from, const std::string& to, const std::string& shown, Date today) {
  std::vector<unsigned char> bytes = read_header(from, shown);
  if (bytes[0] & kMemoFlag) fail(Error{"write", shown, "a table with memo fields is not emptied this way"});
  dbf::put_date(&bytes[1], today);
  std::fill(bytes.begin() + 4, bytes.begin() + 8, 0);  // no record
  bytes[29] = 0x01;  // the CP437 mark, as on every header the program writes
  bytes.push_back(kEndOfFile);
  // Each attempt truncates the target and writes from offset 0, so nothing of an earlier one
  // remains. On an error the file is closed and removed before the code is returned.
  disk::retry("write", shown, [&] {
    Fd fd;
    int err = disk::open(to, O_RDWR | O_CREAT | O_TRUNC, fd);
    if (!err) err = disk::pwrite_all(fd.get(), bytes.data(), bytes.size(), 0);
    if (!err) err = disk::fsync(fd.get());
    fd.reset();
    if (err) disk::remove(to);
    return err;
  });
}

}  // namespace lr
