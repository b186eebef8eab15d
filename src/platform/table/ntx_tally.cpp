#include "platform/table/ntx_tally.h"

#include <array>
#include <vector>

#include "platform/table/ntx_storage.h"
#include "platform/table/ntx_walk.h"

namespace lr::ntx {
namespace {

// Pages read in aligned windows of 64, a few windows kept: a tree written
// bottom-up (a build), or grown at its right edge as nights are posted,
// lies in the file nearly in the order a walk meets it, so each window is
// read once. When windows bring few of the pages the walk goes on to use
// (a tree grown in every direction), pages are read one at a time instead.
class WindowPages : public PageSource {
 public:
  WindowPages(Storage& file, const Header& h, uint64_t end) : file_(file), h_(h), end_(end) {}

  const Page* page(uint32_t off, const char** why) override {
    const uint8_t* raw = bytes(off);
    if (!raw) {
      *why = "a page lies outside the file";
      return nullptr;
    }
    *why = decode_page(raw, h_.key_size, h_.max_items, end_, page_);
    return *why ? nullptr : &page_;
  }
  std::optional<uint32_t> free_link(uint32_t off) override {
    const uint8_t* raw = bytes(off);
    if (!raw) return std::nullopt;
    return free_link_in(raw);
  }

 private:
  static constexpr uint32_t kWindowPages = 64;
  static constexpr size_t kWindows = 8;
  struct Window {
    uint64_t first = UINT64_MAX;  // page number of its first page
    uint64_t used = 0;            // when last asked for
    uint32_t pages = 0;
    std::vector<uint8_t> bytes;
  };

  const uint8_t* bytes(uint32_t off) {
    if (!valid_page_offset(off, end_)) return nullptr;
    const uint64_t pageno = off / kPageSize;
    if (single_) {
      if (!file_.read_at(off, one_.data(), kPageSize)) return nullptr;
      return one_.data();
    }
    const uint64_t first = pageno / kWindowPages * kWindowPages;
    Window* w = nullptr;
    for (Window& c : windows_)
      if (c.first == first) w = &c;
    if (!w) {
      w = &windows_[0];
      for (Window& c : windows_)
        if (c.used < w->used) w = &c;
      w->first = first;
      const uint64_t at = first * kPageSize;
      w->pages = static_cast<uint32_t>(std::min<uint64_t>(kWindowPages, (end_ - at) / kPageSize));
      w->bytes.resize(size_t{w->pages} * kPageSize);
      if (!file_.read_at(at, w->bytes.data(), w->bytes.size())) {
        w->first = UINT64_MAX;
        return nullptr;
      }
      // A tree whose pages are scattered wastes most of each window.
      if (++reads_ >= 64 && asked_ < reads_ * 8) single_ = true;
    }
    ++asked_;
    w->used = ++clock_;
    return w->bytes.data() + (pageno - first) * kPageSize;
  }

  Storage& file_;
  const Header& h_;
  uint64_t end_;
  std::array<Window, kWindows> windows_{};
  std::array<uint8_t, kPageSize> one_{};
  Page page_;
  uint64_t clock_ = 0;
  uint64_t reads_ = 0, asked_ = 0;
  bool single_ = false;
};

}  // namespace

IndexTally tally_index_file(const std::string& path, const std::string& shown, const KeySpec& expected,
                            uint64_t records) {
  return tally_index(open_file(path, shown).get(), expected, records);
}

IndexTally tally_index(Storage* file, const KeySpec& expected, uint64_t records) {
  IndexTally t;
  if (!file) return t;
  const uint64_t size = file->size();
  uint8_t raw[kPageSize];
  if (size < kPageSize || !file->read_at(0, raw, kPageSize)) return t;
  const Header h = decode_header(raw);
  if (!header_problem(h, size, expected).empty()) return t;
  if (records > (size / kPageSize) * uint64_t{h.max_items}) return t;
  const uint64_t end = size / kPageSize * kPageSize;
  WindowPages pages(*file, h, end);
  WalkRules rules;
  rules.end = end;
  rules.records = records;
  rules.digest = &t.items;
  const WalkOutcome out = walk_tree(h, pages, rules);
  t.sound = out.problem.empty() && out.keys == records;
  return t;
}

}  // namespace lr::ntx
