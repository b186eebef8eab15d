#include "platform/table/dbt.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "platform/core/error.h"
#include "platform/dos/disk.h"

namespace lr {
namespace {

uint32_t blocks_for(size_t length) {
  return static_cast<uint32_t>((length + 2 + MemoFile::kBlock - 1) / MemoFile::kBlock);
}

}  // namespace

MemoFile MemoFile::create(const std::string& host_path, const std::string& shown_name) {
  return create(file_storage(File(host_path, shown_name, File::Mode::Create)));
}

MemoFile MemoFile::create(std::unique_ptr<Storage> bytes) {
  MemoFile m(std::move(bytes));
  m.next_free_ = 1;
  m.write_header();
  return m;
}

MemoFile MemoFile::open(const std::string& host_path, const std::string& shown_name) {
  File f(host_path, shown_name, File::Mode::Open);
  f.lock();
  return open(file_storage(std::move(f)));
}

MemoFile MemoFile::open(std::unique_ptr<Storage> bytes) {
  MemoFile m(std::move(bytes));
  unsigned char h[4] = {0, 0, 0, 0};
  if (!m.file_->read_at(0, h, 4)) fail(Error{"open", m.name(), "the memo file is cut short"});
  // New memos go after the last block the file holds, whatever the header
  // says: one pointing inside the file would let them overwrite old memos,
  // one pointing far past it would leave a hole of that size.
  m.reload();
  return m;
}

void MemoFile::reload() {
  const uint64_t in_file = (file_->size() + kBlock - 1) / kBlock;
  if (in_file >= UINT32_MAX) fail(Error{"open", name(), "the memo file is too large"});
  next_free_ = static_cast<uint32_t>(std::max<uint64_t>(in_file, 1));
}

void MemoFile::write_header() {
  std::vector<char> h(kBlock, 0);
  for (int i = 0; i < 4; ++i) h[i] = static_cast<char>((next_free_ >> (8 * i)) & 0xFF);
  file_->write_at(0, h.data(), h.size());
}

std::string MemoFile::read(uint32_t block) const {
  std::string out;
  if (block == 0) return out;
  uint64_t at = uint64_t(block) * kBlock;
  char buf[kBlock];
  for (;;) {
    const size_t n = file_->read_some(at, buf, kBlock);
    if (n == 0) break;
    const char* end = static_cast<const char*>(std::memchr(buf, 0x1A, n));
    if (end) {
      out.append(buf, static_cast<size_t>(end - buf));
      break;
    }
    out.append(buf, n);
    at += n;
  }
  return out;
}

uint32_t MemoFile::write(uint32_t old_block, std::string_view text) {
  if (text.empty()) return 0;
  const uint32_t need = blocks_for(text.size());
  uint32_t block = 0;
  // In place only within the blocks handed out: an old text without its end
  // mark (cut short at the end of the file) reaches past them, where the
  // next new memo goes.
  if (old_block != 0 && old_block < next_free_ && uint64_t(old_block) + need <= next_free_ &&
      blocks_for(read(old_block).size()) >= need)
    block = old_block;
  if (block == 0) {
    block = next_free_;
    next_free_ += need;
    write_header();
  }
  std::vector<char> bytes(size_t(need) * kBlock, 0);
  std::memcpy(bytes.data(), text.data(), text.size());
  bytes[text.size()] = 0x1A;
  bytes[text.size() + 1] = 0x1A;
  file_->write_at(uint64_t(block) * kBlock, bytes.data(), bytes.size());
  return block;
}

void MemoFile::clear() {
  file_->truncate(0);
  next_free_ = 1;
  write_header();
}

std::string memo_path_for(const std::string& dbf_path) {
  const size_t slash = dbf_path.find_last_of('/');
  const size_t dot = dbf_path.find_last_of('.');
  const bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = has_ext ? dbf_path.substr(0, dot) : dbf_path;
  const bool lower_ext =
      has_ext && dot + 1 < dbf_path.size() && std::islower(static_cast<unsigned char>(dbf_path[dot + 1]));
  const std::string preferred = stem + (lower_ext ? ".dbt" : ".DBT");
  const std::string other = stem + (lower_ext ? ".DBT" : ".dbt");
  if (!host_file_exists(preferred) && host_file_exists(other)) return other;
  return preferred;
}

}  // namespace lr
