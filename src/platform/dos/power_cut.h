#pragma once
// Inside disk.cpp: what a power cut would leave of the files the disk
// operations touched since WriteFaults armed one (disk.h, Action::PowerCut).
// Each hook is called around the real operation; `cut()` puts the files and
// directories as the power cut leaves them and ends the process.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dos/disk.h"

namespace lr::power_cut {

bool following();
// Starts following (everything on disk now counts as synced), or goes on
// with what the cut keeps changed.
void follow(WriteFaults::Survival survival);
void stop();
// From now the cut keeps nothing that was not synced.
void keep_nothing();

// Before a write or a cut through `fd`.
void write(int fd, uint64_t offset, const void* bytes, size_t n);
void truncate(int fd, uint64_t size);
// After a sync of `fd` succeeded.
void synced(int fd);

// Before a creation, rename, link or erasure: the names involved are
// followed from here (their directories and files as they are).
void before_names(const std::string& path);
// After one succeeded.
void created(const std::string& path);
void made_directory(const std::string& path);
void renamed(const std::string& from, const std::string& to);
void exchanged(const std::string& a, const std::string& b);
void linked(const std::string& from, const std::string& to);
void removed(const std::string& path);
void directory_synced(const std::string& dir);
// After a sync of the whole file system: every file and directory on it.
void synced_file_system(dev_t device);

// The files as a power cut now leaves them; then _exit(status).
[[noreturn]] void cut(int status);

}  // namespace lr::power_cut
