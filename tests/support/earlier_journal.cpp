/*
 * Puts together the bytes of an LRJRNL02 journal from a list of entries. The body is built first
 * because the header in front of it holds its length.
 */
#include "support/earlier_journal.h"

#include "platform/table/journal_wire.h"
#include "platform/table/whole_file.h"

namespace lr::test {

using journal::wire::put;

std::string earlier_journal(const std::vector<journal::Entry>& entries) {
  return earlier_journal(entries, journal::new_salt());
}

std::string earlier_journal(const std::vector<journal::Entry>& entries, uint64_t salt) {
  std::string body;
  for (const journal::Entry& e : entries) {
    put(body, e.path.size(), 2);
    body += e.path;
    put(body, e.existed ? 1 : 0, 1);
    put(body, e.length, 8);
    put(body, e.regions.size(), 4);
    for (const journal::Region& r : e.regions) {
      put(body, r.offset, 8);
      put(body, r.bytes.size(), 4);
      body += r.bytes;
    }
  }
  std::string out("LRJRNL02");
  put(out, salt, 8);
  put(out, entries.size(), 4);
  put(out, body.size(), 8);
  out += body;
  put(out, salt, 8);
  // The checksum covers all that precedes it, from the opening mark to the second salt, but not
  // the closing mark.
  put(out, crc32(out), 4);
  out += "LRJEND02";
  return out;
}

}  // namespace lr::test
