#pragma once
// One report's way out: a file descriptor written with a time limit, or a
// command run by /bin/sh that reads the report on its standard input. Used
// by Printer only.

#include <string>
#include <string_view>
#include <sys/types.h>

#include "platform/printer/printer.h"

namespace lr {

class Printer::Job {
 public:
  virtual ~Job() = default;
  virtual void write(std::string_view bytes) = 0;
  // Hands everything over; throws PrinterError when the destination failed.
  virtual void finish() = 0;
  virtual void abort() noexcept = 0;
};

// Writes to fd (which the caller owns); label names the destination in
// messages. A file on disk is written through disk:: and synced when the
// report ends; anything else (a device, a pipe) with the time limit.
std::unique_ptr<Printer::Job> fd_job(int fd, std::string label, double timeout);
// Opens a device or file for adding (create: it may be created, and its
// name is synced) and owns it.
std::unique_ptr<Printer::Job> device_job(const std::string& path, bool create, std::string label,
                                         double timeout);
// Starts the command with LANEROLL_JOB set to the job's name in its
// environment; its output and error output are kept for messages.
std::unique_ptr<Printer::Job> command_job(const std::string& command, const std::string& job, double timeout);

}  // namespace lr
