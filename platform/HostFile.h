#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/FileSystem.h"

namespace quillet {

// An open host file with a write buffer, so that text written a line at a time costs few calls.
// It owns the descriptor; `name` is the DOS path that failures name.
class HostFile : public DosFile {
 public:
  HostFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~HostFile() override;
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  std::size_t read(std::span<char> buffer) override;
  void write(std::string_view bytes) override;
  void seek(std::uint64_t position) override;
  std::uint64_t length() override;
  void close() override;

 private:
  static constexpr std::size_t kBufferLimit = 64 * 1024;

  void ensureOpen() const;
  void flush();

  int fd_;
  std::string name_;
  std::string pending_;
};

}  // namespace quillet
