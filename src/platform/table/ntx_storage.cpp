/*
 * Opens or creates a host file and moves it into a Storage that then owns it.
 */
#include "platform/table/ntx_storage.h"

#include <filesystem>

#include "platform/table/file.h"

namespace lr::ntx {

std::unique_ptr<Storage> open_file(const std::string& path, const std::string& shown) {
  std::error_code ec;
  // Tested first, so that a directory or a failed status check also gives nullptr.
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
  File f(path, shown, File::Mode::Open);
  f.lock();
  return file_storage(std::move(f));
}

std::unique_ptr<Storage> create_file(const std::string& path, const std::string& shown) {
  return file_storage(File(path, shown, File::Mode::Create));
}

}  // namespace lr::ntx
