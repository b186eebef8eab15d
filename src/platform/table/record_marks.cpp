/*
 * Works out where the records of a table begin, compares that with the length its header states,
 * and samples the file for a deleted mark at each computed record start.
 */
#include "platform/table/record_marks.h"

#include <set>

namespace lr {

// With the end mark at byte 96, records start at 98 when a zero byte follows it, and at 97 when
// another byte or none does.
uint32_t records_start(uint32_t end_mark, std::optional<unsigned char> after_mark) {
  return end_mark + (after_mark == 0x00 ? 2 : 1);
}

std::optional<std::string> header_length_problem(uint32_t said, uint32_t fields, uint32_t start) {
  if (said == start) return std::nullopt;
  return "the header length " + std::to_string(said) + " does not match the " + std::to_string(fields) +
         " fields, whose records start at byte " + std::to_string(start);
}

std::optional<std::string> misplaced_records(Storage& file, uint32_t header_len, uint32_t rec_len,
                                             uint32_t count) {
  if (count == 0 || rec_len == 0) return std::nullopt;
  constexpr uint32_t kBetween = 6;
  std::set<uint32_t> sample{1, count};
  // With 100 records this adds 15, 29, 43 and so on up to 85; the product is taken in 64 bits so a
  // large count cannot overflow.
  for (uint32_t i = 1; i <= kBetween; ++i) sample.insert(1 + static_cast<uint32_t>(uint64_t(count - 1) * i / (kBetween + 1)));
  for (uint32_t r : sample) {
    unsigned char mark = 0;
    if (!file.read_at(header_len + uint64_t(r - 1) * rec_len, &mark, 1)) return std::nullopt;
    if (mark != ' ' && mark != '*')
      return "record " + std::to_string(r) + " does not start where the header says (no deleted mark)";
  }
  return std::nullopt;
}

}  // namespace lr
