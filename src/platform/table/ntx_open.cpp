// Opening an index with its checks, and the whole-tree walk of an open one.

#include "platform/table/ntx.h"
#include "platform/table/ntx_walk.h"

namespace lr::ntx {

// The walk of an open index reads through its page cache.
class Index::CachedPages : public PageSource {
 public:
  explicit CachedPages(const Index& ix) : ix_(ix) {}
  const Page* page(uint32_t off, const char** why) override { return ix_.fetch(off, why); }
  std::optional<uint32_t> free_link(uint32_t off) override { return ix_.free_link(off); }

 private:
  const Index& ix_;
};

OpenResult Index::open(std::unique_ptr<Storage> file, const KeySpec& expected,
                       const OpenOptions& options) {
  OpenResult r;
  if (!file) {
    r.reason = "the index file cannot be opened";
    return r;
  }
  auto rebuild = [&](const std::string& why) {
    r.reason = why;
    return std::move(r);
  };
  const uint64_t size = file->size();
  uint8_t raw[kPageSize];
  if (size < kPageSize || !file->read_at(0, raw, kPageSize)) return rebuild("the header is cut short");
  Header h = decode_header(raw);
  if (std::string why = header_problem(h, size, expected); !why.empty()) return rebuild(why);

  std::unique_ptr<Index> index(new Index(std::move(file), std::move(h)));
  if (options.table_records) {
    // More records than the pages can hold keys: stale, and no use walking it.
    const uint64_t room = (size / kPageSize) * uint64_t{index->header_.max_items};
    if (*options.table_records > room)
      return rebuild("it has room for " + std::to_string(room) + " keys, not " +
                     std::to_string(*options.table_records));
  }
  if (options.depth == OpenOptions::Depth::Header) {
    // The root decoded aside: an index opened and not used sets up no cache.
    uint8_t raw_root[kPageSize];
    Page root;
    if (!index->file_->read_at(index->header_.root, raw_root, kPageSize)) return rebuild("a page lies outside the file");
    if (const char* why = decode_page(raw_root, index->header_.key_size, index->header_.max_items, index->end_, root))
      return rebuild(why);
    if (root.count() == 0 && !root.leaf()) return rebuild("an empty page inside the tree");
    // A sample of records finds an index without their keys; one with keys
    // for a table without records, only this.
    if (options.table_records == 0 && root.count() != 0)
      return rebuild("it holds keys, and the table no records");
  } else {
    uint64_t keys = 0;
    const std::string why = index->walk(keys, options.table_records);
    if (!why.empty()) return rebuild(why);
    if (options.expected_keys && keys != *options.expected_keys)
      return rebuild("it holds " + std::to_string(keys) + " keys for " +
                     std::to_string(*options.expected_keys) + " records");
    index->key_count_ = keys;
  }
  r.status = OpenStatus::Ok;
  r.index = std::move(index);
  return r;
}

OpenResult Index::open_file(const std::string& path, const std::string& shown,
                            const KeySpec& expected, const OpenOptions& options) {
  OpenResult r = open(ntx::open_file(path, shown), expected, options);
  if (r.status != OpenStatus::Ok) r.reason = shown + ": " + r.reason;
  return r;
}

uint64_t Index::key_count() const {
  if (!key_count_) {
    uint64_t keys = 0;
    if (const std::string why = walk(keys); !why.empty()) damaged(why);
    key_count_ = keys;
  }
  return *key_count_;
}

std::string Index::check() const {
  uint64_t keys = 0;
  std::string why = walk(keys);
  if (why.empty() && key_count_ && keys != *key_count_) why = "the key count is wrong";
  if (why.empty()) key_count_ = keys;
  return why;
}

std::string Index::walk(uint64_t& keys, std::optional<uint64_t> records) const {
  CachedPages pages(*this);
  WalkRules rules;
  rules.end = end_;
  rules.records = records;
  rules.distinct = records.has_value();
  const WalkOutcome out = walk_tree(header_, pages, rules);
  keys = out.keys;
  return out.problem;
}

}  // namespace lr::ntx
