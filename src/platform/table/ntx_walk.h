#pragma once
// The whole-tree walk of an index: every page in key order, checked for
// what the format promises (pages inside the file and used once, keys in
// order, leaves at one depth, a free list that ends), and the checks of the
// keys against the table they belong to. An open index walks itself
// through its page cache; the league check walks a file it reads front to
// back in large windows.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/table/item_digest.h"
#include "platform/table/ntx_page.h"

namespace lr::ntx {

// Where the walk gets its pages.
class PageSource {
 public:
  virtual ~PageSource() = default;
  // The decoded page at `off`, valid until the next call; nullptr and the
  // reason when it cannot be read as a tree page.
  virtual const Page* page(uint32_t off, const char** why) = 0;
  // The next page on the free list after the free page at `off`; nullopt
  // when that page cannot be read.
  virtual std::optional<uint32_t> free_link(uint32_t off) = 0;
};

// A free page links on through the child of its first item.
std::optional<uint32_t> free_link_in(const uint8_t* raw);

struct WalkRules {
  uint64_t end = 0;  // the file's length in whole pages, in bytes
  // When given, every key must name a record from 1 to this...
  std::optional<uint64_t> records;
  // ... and, with `distinct`, each one once (a bit per record).
  bool distinct = false;
  // When given, every item goes into it.
  ItemDigest* digest = nullptr;
};

struct WalkOutcome {
  std::string problem;  // empty when the tree is sound
  uint64_t keys = 0;    // the keys met (all of them when sound)
};

WalkOutcome walk_tree(const Header& header, PageSource& pages, const WalkRules& rules);

// What is wrong with a header read from a file of `size` bytes for an index
// of `expected` (expression, key size), or "".
struct KeySpec;
std::string header_problem(const Header& h, uint64_t size, const KeySpec& expected);

}  // namespace lr::ntx
