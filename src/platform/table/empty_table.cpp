/*
 * Builds an empty copy of a table from its header alone; the records are not read.
 * write_empty_table gets the header bytes from read_header, patches date and record count in
 * memory, and writes the result out in one piece. After a failed open or write, a return from
 * handle_error starts that stage again from its open.
 */
#include "platform/table/empty_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/error.h"
#include "platform/table/file.h"

namespace lr {
namespace {

constexpr unsigned char kMemoFlag = 0x80;
constexpr char kEndOfFile = 0x1A;

std::vector<unsigned char> read_header(const std::string& from, const std::string& shown) {
  for (;;) {
    const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      handle_error(Error{"open", shown, std::strerror(errno), true, false});
      continue;
    }
    std::vector<unsigned char> head(32);
    ssize_t n = ::pread(fd, head.data(), head.size(), 0);
    if (n == 32) {
      // Low byte first: 0x41 0x01 gives 65 + 256 = 321, the size of the second read from offset 0.
      const size_t length = head[8] | head[9] << 8;
      if (length >= 32 + 1) {
        head.resize(length);
        n = ::pread(fd, head.data(), length, 0);
        if (n == static_cast<ssize_t>(length)) {
          ::close(fd);
          return head;
        }
      }
    }
    ::close(fd);
    fail(Error{"open", shown, "the table's header is cut short"});
  }
}

}  // namespace

void write_empty_table(const std::string& from, const std::string& to, const std::string& shown, Date today) {
  std::vector<unsigned char> bytes = read_header(from, shown);
  if (bytes[0] & kMemoFlag) fail(Error{"write", shown, "a table with memo fields is not emptied this way"});
  // One byte counted from 1900: 2024 is stored as 124, and years past 2155 stay at 255.
  bytes[1] = static_cast<unsigned char>(std::clamp(today.year() - 1900, 0, 255));
  bytes[2] = static_cast<unsigned char>(today.month());
  bytes[3] = static_cast<unsigned char>(today.day());
  std::fill(bytes.begin() + 4, bytes.begin() + 8, 0);  // no record
  bytes.push_back(kEndOfFile);
  for (;;) {
    int err = 0;
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) err = errno;
    if (!err) err = disk::pwrite_all(fd, bytes.data(), bytes.size(), 0);
    if (!err) err = disk::fsync(fd);
    if (fd >= 0) ::close(fd);
    if (!err) return;
    // Removed before the error is reported, so no partly written target waits on the handler's
    // outcome.
    disk::remove(to);
    handle_error(Error{"write", shown, std::strerror(err), true, false});
  }
}

}  // namespace lr
