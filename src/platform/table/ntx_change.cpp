// The index's changes in place: an insertion splits a full page (and the
// root), a removal borrows from or merges with a neighbour page, freed pages
// go to the free list. The invariants the changes keep are listed in
// ntx.cpp.
#include "platform/table/ntx.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "platform/core/error.h"

namespace lr::ntx {

namespace {

// The first item of the page above (key, recno), or, with past_equal false,
// the first not below it: where an insertion goes, where a removal looks.
size_t slot_of(const Page& p, std::string_view key, uint32_t recno, bool past_equal) {
  size_t lo = 0, hi = p.count();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    const int c = compare_item(p.key(mid), p.recno[mid], key, recno);
    if (c < 0 || (past_equal && c == 0))
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

}  // namespace

void Index::insert(std::string_view key_in, uint32_t recno) {
  const std::string key = normalise(key_in);
  std::vector<Level> path;
  uint32_t off = header_.root;
  for (;;) {
    if (path.size() > kMaxDepth) damaged("the tree loops");
    const Page& p = page(off);
    const size_t lo = slot_of(p, key, recno, /*past_equal=*/true);
    path.push_back({off, static_cast<uint16_t>(lo)});
    if (p.leaf()) break;
    off = p.child[lo];
  }

  std::string up_key = key;
  uint32_t up_recno = recno;
  uint32_t right = 0;  // the page split off to the right of up_key, 0 at a leaf
  bool header_dirty = false;
  for (size_t lvl = path.size(); lvl-- > 0;) {
    Page p = page(path[lvl].page);
    const size_t pos = path[lvl].slot;
    p.insert(pos, up_key, up_recno, p.child[pos]);
    p.child[pos + 1] = right;
    if (p.count() <= header_.max_items) {
      write_page(path[lvl].page, p);
      right = 0;
      break;
    }
    // Full: the middle key moves up, the upper half goes to a new page.
    const size_t mid = p.count() / 2;
    Page hi_page;
    hi_page.clear(header_.key_size);
    hi_page.child.assign(p.child.begin() + static_cast<std::ptrdiff_t>(mid) + 1, p.child.end());
    hi_page.recno.assign(p.recno.begin() + static_cast<std::ptrdiff_t>(mid) + 1, p.recno.end());
    hi_page.keys = p.keys.substr((mid + 1) * header_.key_size);
    up_key = std::string(p.key(mid));
    up_recno = p.recno[mid];
    p.child.resize(mid + 1);
    p.recno.resize(mid);
    p.keys.resize(mid * header_.key_size);
    const uint32_t before = header_.free_list;
    right = allocate_page();
    header_dirty |= header_.free_list != before;
    write_page(path[lvl].page, p);
    write_page(right, hi_page);
  }
  if (right != 0) {  // the root split: a new root above both halves
    Page root;
    root.clear(header_.key_size);
    root.child[0] = header_.root;
    root.insert(0, up_key, up_recno, header_.root);
    root.child[1] = right;
    const uint32_t at = allocate_page();
    write_page(at, root);
    header_.root = at;
    header_dirty = true;
  }
  if (key_count_) ++*key_count_;
  stale_ = true;
  if (header_dirty) write_header();
}

bool Index::remove(std::string_view key_in, uint32_t recno) {
  const std::string key = normalise(key_in);
  std::vector<Level> path;
  uint32_t off = header_.root;
  for (;;) {
    if (path.size() > kMaxDepth) damaged("the tree loops");
    const Page& p = page(off);
    const size_t lo = slot_of(p, key, recno, /*past_equal=*/false);
    path.push_back({off, static_cast<uint16_t>(lo)});
    if (lo < p.count() && p.key(lo) == key && p.recno[lo] == recno) break;
    if (p.leaf()) return false;
    off = p.child[lo];
  }

  const uint32_t free_before = header_.free_list;
  const uint32_t root_before = header_.root;
  const size_t hit = path.size() - 1;
  Page p = page(path[hit].page);
  const size_t pos = path[hit].slot;
  if (p.leaf()) {
    p.erase(pos);
    write_page(path[hit].page, p);
  } else {
    // A branch key: its predecessor (the last key of the subtree before it)
    // takes its place, and that leaf loses a key instead.
    uint32_t c = p.child[pos];
    for (;;) {
      if (path.size() > kMaxDepth) damaged("the tree loops");
      const Page& q = page(c);
      if (q.count() == 0) damaged("an empty page inside the tree");
      if (q.leaf()) {
        path.push_back({c, static_cast<uint16_t>(q.count() - 1)});
        break;
      }
      path.push_back({c, q.count()});
      c = q.child[q.count()];
    }
    Page leaf = page(c);
    const size_t last = leaf.count() - 1;
    p.set(pos, leaf.key(last), leaf.recno[last]);
    write_page(path[hit].page, p);
    leaf.erase(last);
    write_page(c, leaf);
  }
  fix_underflow(path);
  if (key_count_) --*key_count_;
  stale_ = true;
  if (header_.free_list != free_before || header_.root != root_before) write_header();
  return true;
}

void Index::fix_underflow(std::vector<Level>& path) {
  const size_t min = header_.max_items / 2;
  for (size_t lvl = path.size() - 1; lvl > 0; --lvl) {
    const uint32_t node_off = path[lvl].page;
    Page node = page(node_off);
    if (node.count() >= min) break;
    const uint32_t parent_off = path[lvl - 1].page;
    Page parent = page(parent_off);
    const size_t ci = path[lvl - 1].slot;
    assert(parent.child[ci] == node_off);

    if (ci > 0) {
      Page left = page(parent.child[ci - 1]);
      if (left.count() > min) {  // borrow through the parent from the left
        const size_t last = left.count() - 1;
        node.insert(0, parent.key(ci - 1), parent.recno[ci - 1], left.child.back());
        parent.set(ci - 1, left.key(last), left.recno[last]);
        left.erase(last);
        write_page(parent.child[ci - 1], left);
        write_page(node_off, node);
        write_page(parent_off, parent);
        return;
      }
    }
    if (ci < parent.count()) {
      Page right = page(parent.child[ci + 1]);
      if (right.count() > min) {  // borrow from the right
        const size_t n = node.count();
        node.insert(n, parent.key(ci), parent.recno[ci], node.child[n]);
        node.child[n + 1] = right.child[0];
        parent.set(ci, right.key(0), right.recno[0]);
        right.erase_with_left(0);
        write_page(parent.child[ci + 1], right);
        write_page(node_off, node);
        write_page(parent_off, parent);
        return;
      }
    }
    // Neither sibling can spare a key: merge with one, with the parent's key
    // between them.
    const size_t li = ci < parent.count() ? ci : ci - 1;
    const uint32_t left_off = parent.child[li];
    const uint32_t right_off = parent.child[li + 1];
    Page left = left_off == node_off ? node : page(left_off);
    const Page right = right_off == node_off ? node : page(right_off);
    const size_t n = left.count();
    left.insert(n, parent.key(li), parent.recno[li], left.child[n]);
    left.child[n + 1] = right.child[0];
    left.keys += right.keys;
    left.recno.insert(left.recno.end(), right.recno.begin(), right.recno.end());
    left.child.insert(left.child.end(), right.child.begin() + 1, right.child.end());
    parent.erase(li);
    write_page(left_off, left);
    free_page(right_off);
    write_page(parent_off, parent);
  }
  const Page& root = page(header_.root);
  if (root.count() == 0 && !root.leaf()) {
    const uint32_t old = header_.root;
    header_.root = root.child[0];
    free_page(old);
  }
}

void Index::update(std::string_view old_key, std::string_view new_key, uint32_t recno) {
  const std::string from = normalise(old_key), to = normalise(new_key);
  if (from == to) return;
  revalidate();
  const bool on_it = positioned_ && cur_key_ == from && cur_recno_ == recno;
  remove(from, recno);
  insert(to, recno);
  if (on_it) cur_key_ = to;  // the cursor moves with its record
}

void Index::commit() { file_->sync(); }

}  // namespace lr::ntx
