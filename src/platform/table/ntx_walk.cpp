/*
 * Checks an index in two stages: the header against the file size and the expected key, then the
 * tree depth first from the root, followed by the free list. Both parts of the walk mark pages in
 * one bitmap, so a page met twice, in either or across both, is reported. The first problem found
 * ends the walk; an empty string means none.
 */
#include "platform/table/ntx_walk.h"

#include <vector>

#include "platform/table/ntx.h"

namespace lr::ntx {

std::optional<uint32_t> free_link_in(const uint8_t* raw) {
  // Entry 0 of the offset table, little-endian: bytes 0x04 0x01 give 0x104, where the first item
  // begins with its child offset. 1020 is the last offset whose four bytes still fit the page.
  const size_t item = static_cast<size_t>(raw[2] | raw[3] << 8);
  if (item + 4 > kPageSize) return std::nullopt;
  return static_cast<uint32_t>(raw[item] | raw[item + 1] << 8 | raw[item + 2] << 16 |
                               static_cast<uint32_t>(raw[item + 3]) << 24);
}

std::string header_problem(const Header& h, uint64_t size, const KeySpec& expected) {
  if (h.signature != 6 && h.signature != 3) return "not an index file";
  if (h.expression != expected.expression)
    return "the key is \"" + h.expression + "\", not \"" + expected.expression + "\"";
  if (h.key_size != expected.key_size)
    return "the key size is " + std::to_string(h.key_size) + ", not " + std::to_string(expected.key_size);
  if (h.item_size != h.key_size + 8) return "the item size does not fit the key size";
  // One slot more than max_items is counted, for the child after the last key. With key size 10 an
  // item takes 18 bytes: 50 keys need 2 + 102 + 918 = 1022 bytes and fit, 51 need 1042 and do not.
  const size_t page_need = 2 + 2 * (size_t{h.max_items} + 1) + (size_t{h.max_items} + 1) * h.item_size;
  if (h.max_items < 2 || page_need > kPageSize) return "the keys per page do not fit a page";
  if (h.unique) return "the index keeps only unique keys";
  if (!valid_page_offset(h.root, size)) return "the root page lies outside the file";
  if (h.free_list != 0 && !valid_page_offset(h.free_list, size)) return "the free list points outside the file";
  return "";
}

namespace {

class Walk {
 public:
  Walk(PageSource& pages, const WalkRules& rules) : pages_(pages), rules_(rules) {
    seen_.assign(rules.end / kPageSize, false);
    if (rules.records && rules.distinct) named_.assign(*rules.records + 1, false);
  }

  std::string tree(uint32_t root) { return subtree(root, 0); }

  // Must run after tree(), whose marks show the pages in use. Each step marks a new page, so even
  // a looping list ends.
  std::string free_list(uint32_t first) {
    for (uint32_t off = first; off != 0;) {
      if (!valid_page_offset(off, rules_.end)) return "the free list points outside the file";
      if (seen_[off / kPageSize]) return "the free list loops or holds a page in use";
      seen_[off / kPageSize] = true;
      const std::optional<uint32_t> next = pages_.free_link(off);
      if (!next) return "a free page is damaged";
      off = *next;
    }
    return "";
  }

  uint64_t keys() const { return keys_; }

 private:
  std::string subtree(uint32_t off, int depth) {
    if (depth > static_cast<int>(kMaxDepth)) return "the tree loops";
    if (!valid_page_offset(off, rules_.end)) return "a page lies outside the file";
    if (seen_[off / kPageSize]) return "a page is used twice";
    seen_[off / kPageSize] = true;
    const char* bad = nullptr;
    const Page* fetched = pages_.page(off, &bad);
    if (!fetched) return bad;
    const Page p = *fetched;  // the walk below reads other pages
    // Only the root may be empty, as in an index without keys.
    if (depth > 0 && p.count() == 0) return "an empty page inside the tree";
    if (p.leaf()) {
      if (leaf_depth_ < 0) leaf_depth_ = depth;
      if (leaf_depth_ != depth) return "the leaves are at different depths";
    }
    // A page with 2 keys is taken as child 0, key 0, child 1, key 1, child 2; the last round has
    // no key.
    for (size_t i = 0; i <= p.count(); ++i) {
      if (!p.leaf()) {
        std::string why = subtree(p.child[i], depth + 1);
        if (!why.empty()) return why;
      }
      if (i == p.count()) break;
      const std::string_view key = p.key(i);
      const uint32_t r = p.recno[i];
      // The last key carries over from page to page, so order is checked across the whole tree; a
      // repeated key needs a higher record number.
      if (have_last_) {
        const int c = key.compare(last_key_);
        if (c < 0 || (c == 0 && r <= last_recno_)) return "the keys are out of order";
      }
      // Also keeps r within named_, which it indexes below.
      if (rules_.records && (r == 0 || r > *rules_.records)) return "a key names a record the table does not have";
      if (!named_.empty()) {
        if (named_[r]) return "two keys name one record";
        named_[r] = true;
      }
      if (rules_.digest) rules_.digest->add(key, r);
      last_key_.assign(key);
      last_recno_ = r;
      have_last_ = true;
      ++keys_;
    }
    return "";
  }

  PageSource& pages_;
  const WalkRules& rules_;
  std::vector<bool> seen_;   // pages met so far, by page number
  std::vector<bool> named_;  // records named so far, by number
  int leaf_depth_ = -1;
  std::string last_key_;
  uint32_t last_recno_ = 0;
  bool have_last_ = false;
  uint64_t keys_ = 0;
};

}  // namespace

WalkOutcome walk_tree(const Header& header, PageSource& pages, const WalkRules& rules) {
  Walk w(pages, rules);
  WalkOutcome out;
  out.problem = w.tree(header.root);
  if (out.problem.empty()) out.problem = w.free_list(header.free_list);
  out.keys = w.keys();
  return out;
}

}  // namespace lr::ntx
