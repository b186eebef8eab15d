#pragma once
// Crash tests: run a step in a child process that the write layer's fault
// hook ends at its Nth disk operation, then look at the files it left.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace lr::test {

// Every ordinary file of a directory (not below it), by name, with its bytes.
using Snapshot = std::map<std::string, std::string>;
Snapshot snapshot(const std::string& dir);
// The directory emptied and filled with exactly these files.
void put_snapshot(const std::string& dir, const Snapshot& files);
// The names and sizes, for a failure message.
std::string describe(const Snapshot& s);

// How many disk operations `step` makes (counted by WriteFaults).
uint64_t count_disk_operations(const std::function<void()>& step);

enum class CrashRun { Crashed, Finished, Failed };
// Runs `step` in a child process that ends as a power cut would before its
// nth disk operation. Failed: the child ended any other way (an exception,
// a signal, a wrong exit status).
CrashRun run_crashing_at(uint64_t nth, const std::function<void()>& step);

}  // namespace lr::test
