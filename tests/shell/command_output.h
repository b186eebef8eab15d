#pragma once
// A command run as main() runs it, with what it printed on each stream.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "shell/command_mode.h"

namespace lr {

struct Output {
  std::optional<int> status;
  std::string out, err;
};

inline Output run(const std::vector<std::string>& words) {
  char* out_buf = nullptr;
  char* err_buf = nullptr;
  size_t out_len = 0, err_len = 0;
  std::FILE* out = open_memstream(&out_buf, &out_len);
  std::FILE* err = open_memstream(&err_buf, &err_len);
  Output o;
  o.status = run_command_mode(words, out, err);
  std::fclose(out);
  std::fclose(err);
  o.out.assign(out_buf, out_len);
  o.err.assign(err_buf, err_len);
  std::free(out_buf);
  std::free(err_buf);
  return o;
}

}  // namespace lr
