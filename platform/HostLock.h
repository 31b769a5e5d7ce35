#pragma once

#include <sys/stat.h>

#include <string>

namespace quillet {

// What the host file system's locks are made of: a descriptor that closes itself, and an flock on
// it that lasts while it is open.

// Closes a descriptor on every way out, unless released.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor();
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept;

  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Whether two states are of the same file (device and inode).
bool sameFile(const struct stat& a, const struct stat& b);

// Takes an exclusive flock on `fd` without waiting: false when another holds it. Any other failure
// raises the DOS error for `what`.
bool lockAtOnce(int fd, const std::string& what);

// Whether `host` still names the file open on `fd`: whoever held the lock before may have removed
// it or put another in its place while this one waited.
bool stillNamed(int fd, const std::string& host);

}  // namespace quillet
