/*
 * Serves a DosFile from bytes held in a string, so code that reads or writes files can be tested
 * in memory; reads and writes share one position, which seek sets freely and each read or write
 * advances.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/FileSystem.h"

namespace quillet::testing {

// An open file over bytes held in memory, for readers that take a DosFile.
class MemoryFile : public DosFile {
 public:
  explicit MemoryFile(std::string bytes = {}) : bytes_(std::move(bytes)) {}

  std::size_t read(std::span<char> buffer) override {
    // At or past the end nothing is read, as at end of file.
    if (at_ >= bytes_.size()) {
      return 0;
    }
    const std::size_t count = std::min(buffer.size(), bytes_.size() - at_);
    std::copy_n(bytes_.data() + at_, count, buffer.data());
    at_ += count;
    return count;
  }
  void write(std::string_view bytes) override {
    // A seek past the end leaves a gap, which is filled with NUL bytes: with 3 bytes, seek 5 and
    // write "ab", the string grows to 7 bytes.
    if (at_ > bytes_.size()) {
      bytes_.resize(at_, '\0');
    }
    bytes_.replace(at_, bytes.size(), bytes);
    at_ += bytes.size();
  }
  void seek(std::uint64_t position) override { at_ = static_cast<std::size_t>(position); }
  std::uint64_t length() override { return bytes_.size(); }
  void close() override {}

  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

}  // namespace quillet::testing
