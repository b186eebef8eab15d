// Index reader under fuzzing. Two kinds of input: a whole file (its own
// header names the key it is opened for, so the fuzzer gets past the key
// checks), or a sound index of a few keys with bytes overwritten here and
// there. Whatever opens must then walk, seek, take inserts and removals and
// still pass its own check, find what it holds, move changed keys and
// commit, and open again from the bytes it wrote; a file that does not open
// must say so.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/table/ntx.h"

using namespace lr::ntx;

namespace {

std::string key_for(uint16_t size, unsigned n) {
  std::string k = std::to_string(n % 5000);
  k.resize(size, ' ');
  return k;
}

void exercise(Index& ix, const uint8_t* data, size_t size) {
  uint64_t n = 0;
  for (ix.top(); !ix.eof(); ix.skip(1)) ++n;
  if (n != ix.key_count()) std::abort();
  ix.bottom();
  while (!ix.eof() && ix.skip(-1) != 0) {
  }
  const size_t take = size < 8 ? size : 8;
  ix.seek(std::string(reinterpret_cast<const char*>(data), take), true);
  ix.skip(3);
  for (unsigned i = 0; i < 40; ++i) ix.insert(key_for(ix.key_size(), i * 37 + static_cast<unsigned>(size)), 100000 + i);
  for (unsigned i = 0; i < 40; i += 2)
    if (!ix.remove(key_for(ix.key_size(), i * 37 + static_cast<unsigned>(size)), 100000 + i)) std::abort();
  // The keys left are found exactly; a changed key moves its record.
  for (unsigned i = 1; i < 40; i += 2) {
    const std::string k = key_for(ix.key_size(), i * 37 + static_cast<unsigned>(size));
    if (!ix.find(k, 100000 + i)) std::abort();
    const std::string moved = key_for(ix.key_size(), 4000 + i);
    ix.update(k, moved, 100000 + i);
    if (!ix.find(moved, 100000 + i) || ix.recno() != 100000 + i) std::abort();
  }
  ix.commit();
  if (!ix.check().empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::vector<uint8_t> bytes;
  KeySpec key_spec;
  std::optional<uint64_t> keys;
  if ((data[0] & 1) == 0) {
    bytes.assign(data + 1, data + size);
    if (bytes.size() >= kPageSize) {
      const Header h = decode_header(bytes.data());
      key_spec = {h.expression, h.key_size, h.decimals};
    } else {
      key_spec = {"KEY", 10, 0};
    }
  } else {
    if (size < 4) return 0;
    static const uint16_t sizes[] = {250, 40, 17, 12};
    const uint16_t ks = sizes[data[1] % 4];
    const unsigned count = (data[2] | data[3] << 8) % 600u;
    key_spec = {"KEY", ks, 0};
    ItemList items(ks);
    for (unsigned i = 0; i < count; ++i) items.add(key_for(ks, i * 7919u), i + 1);
    auto mem = std::make_unique<MemoryStorage>();
    MemoryStorage* raw = mem.get();
    auto built = Index::build(std::move(mem), key_spec, items);
    bytes = raw->bytes();
    for (size_t at = 4; at + 3 <= size; at += 3) {
      const size_t off = (static_cast<size_t>(data[at]) | static_cast<size_t>(data[at + 1]) << 8 |
                          static_cast<size_t>(data[at] & 0xC0) << 10) % bytes.size();
      bytes[off] = data[at + 2];
    }
    keys = count;
  }
  auto storage = std::make_unique<MemoryStorage>(std::move(bytes));
  const MemoryStorage& written = *storage;
  OpenResult r = Index::open(std::move(storage), key_spec, {keys, keys});
  if (r.status == OpenStatus::Ok) {
    if (!r.index) std::abort();
    exercise(*r.index, data, size);
    // What was committed opens again, with the same keys.
    const uint64_t count = r.index->key_count();
    OpenResult again = Index::open(std::make_unique<MemoryStorage>(written.bytes()), key_spec, {count, {}});
    if (again.status != OpenStatus::Ok || again.index->key_count() != count) std::abort();
  } else if (r.index || r.reason.empty()) {
    std::abort();
  }
  return 0;
}
