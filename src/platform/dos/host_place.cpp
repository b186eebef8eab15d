/*
 * Builds the two-line text that explains a DOS path in host terms. The drive letter comes from the
 * path or else the current drive, and resolve() and directory_exists() then choose between three
 * answers: not mapped, present, or absent.
 */
#include "platform/dos/host_place.h"

#include "platform/dos/dos.h"
#include "platform/dos/files.h"

namespace lr {
namespace {

char drive_of(std::string_view dos_path) {
  const char d = split_drive(dos_path).drive;
  return d ? d : dos().current_drive();
}

}  // namespace

// With no drive in the path and none mapped, the letter falls back to C, so the name is always
// complete.
std::string drive_variable(std::string_view dos_path) {
  return std::string("LANEROLL_DRIVE_") + (drive_of(dos_path) ? drive_of(dos_path) : 'C');
}

HostPlace host_place(std::string_view dos_path) {
  const std::string var = drive_variable(dos_path);
  // The variable's last character is the drive letter: LANEROLL_DRIVE_B gives B:.
  const std::string drive = var.substr(var.size() - 1) + ":";
  const auto host = dos().resolve(dos_path);
  if (!host)
    return {"Drive " + drive + " is not mapped to a directory on this computer.",
            "Map it: start Laneroll with " + var + "=/media/usb (any directory)."};
  std::string where = host->string();
  // Drops one trailing slash for display, but leaves the root "/" whole.
  if (where.size() > 1 && where.back() == '/') where.pop_back();
  if (directory_exists(dos_path)) return {std::string(dos_path) + " is " + where + " on this computer.", ""};
  return {std::string(dos_path) + " is " + where + ", which does not exist.",
          "Make that directory, or map drive " + drive + " to another with " + var + "."};
}

}  // namespace lr
