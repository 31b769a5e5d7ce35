/*
 * Gives the host locks their parts: a descriptor closed on destruction or replaced by move, an
 * flock taken without waiting and retried after signals, and a check that a name still opens the
 * locked file.
 */
#include "platform/HostLock.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/HostErrors.h"

namespace quillet {

Descriptor::~Descriptor() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    // The temporary closes the old descriptor as the block ends.
    Descriptor old(fd_);
    fd_ = other.release();
  }
  return *this;
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool lockAtOnce(int fd, const std::string& what) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      return true;
    }
    if (errno == EWOULDBLOCK) {
      return false;
    }
    if (errno != EINTR) {
      raiseErrno(errno, what);
    }
  }
}

bool stillNamed(int fd, const std::string& host) {
  struct stat locked {};
  struct stat named {};
  return ::fstat(fd, &locked) == 0 && ::stat(host.c_str(), &named) == 0 && sameFile(locked, named);
}

}  // namespace quillet
