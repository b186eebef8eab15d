#pragma once
// The bytes behind an index file: the table store's Storage (storage.h),
// opened or created as the index needs it.

#include <memory>
#include <string>

#include "platform/table/storage.h"

namespace lr::ntx {

using lr::MemoryStorage;
using lr::Storage;

// A host file through the table store's file layer, locked for this run;
// errors name it as `shown`. open_file gives nullptr when there is no such
// file; other failures go to the error handler.
std::unique_ptr<Storage> open_file(const std::string& path, const std::string& shown);
// Creates (or empties) the file.
std::unique_ptr<Storage> create_file(const std::string& path, const std::string& shown);

}  // namespace lr::ntx
