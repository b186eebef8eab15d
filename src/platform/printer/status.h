#pragma once
// The status of a parallel printer port, as the PC's printer service reports
// it: one byte (90h ready, 18h off-line, F8h not powered on, 38h out of
// paper, ...). The program reads it through a StatusSource, so tests can
// produce every byte.

#include <cstdint>

namespace lr {

class StatusSource {
 public:
  virtual ~StatusSource() = default;
  // The status byte of parallel port 0-2 (LPT1-LPT3).
  virtual std::uint8_t status(int port) = 0;
};

inline constexpr std::uint8_t kStatusReady = 0x90;
inline constexpr std::uint8_t kStatusNotPoweredOn = 0xF8;
inline constexpr std::uint8_t kStatusError = 0x00;

// The printer-service byte from the raw status register of a Linux parallel
// port (LPGETSTATUS): acknowledge and error are active low in the register.
constexpr std::uint8_t status_from_register(int raw) {
  return static_cast<std::uint8_t>((raw ^ 0x48) & 0xF8);
}

// The host's ports: a command destination is ready; a device that cannot be
// opened because it is not there is not powered on (a file named by the
// environment that does not exist yet is ready when its directory is there); one that cannot be opened
// for another reason (in use, no permission) has an error; a parallel device
// gives its status register; anything else that opens (a file, /dev/null) is
// ready.
class HostStatus : public StatusSource {
 public:
  std::uint8_t status(int port) override;
};

}  // namespace lr
