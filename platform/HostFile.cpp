/*
 * Wraps a host descriptor with a write buffer. Writes collect in pending_ until kBufferLimit.
 * Read, seek, length and close flush first, so the descriptor sees bytes in the order they were
 * written. Failures raise DosError naming name_. Once closed, fd_ is -1 and every operation but
 * close raises kBadFileNameOrNumber.
 */
#include "platform/HostFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/DosError.h"
#include "platform/HostErrors.h"

namespace quillet {

// Only DosError is swallowed here.
HostFile::~HostFile() {
  try {
    close();
  } catch (const DosError&) {
    // A destructor cannot report; callers that care close explicitly.
  }
}

std::size_t HostFile::read(std::span<char> buffer) {
  flush();
  for (;;) {
    // Returns short reads as they come and 0 at end of file; EINTR retries.
    const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
    if (got >= 0) {
      return static_cast<std::size_t>(got);
    }
    if (errno != EINTR) {
      raiseErrno(errno, name_);
    }
  }
}

void HostFile::write(std::string_view bytes) {
  ensureOpen();
  pending_.append(bytes);
  if (pending_.size() >= kBufferLimit) {
    flush();
  }
}

void HostFile::seek(std::uint64_t position) {
  flush();
  if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) {
    raiseErrno(errno, name_);
  }
}

std::uint64_t HostFile::length() {
  flush();
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    raiseErrno(errno, name_);
  }
  return static_cast<std::uint64_t>(info.st_size);
}

void HostFile::close() {
  if (fd_ < 0) {
    return;
  }
  // Even when flushing fails, the descriptor is closed and marked so the destructor will not close
  // it again; the error is then rethrown.
  try {
    flush();
  } catch (...) {
    ::close(fd_);
    fd_ = -1;
    throw;
  }
  const int result = ::close(fd_);
  fd_ = -1;
  // EINTR from close is taken as success; fd_ is already -1, so nothing retries.
  if (result != 0 && errno != EINTR) {
    raiseErrno(errno, name_);
  }
}

void HostFile::ensureOpen() const {
  if (fd_ < 0) {
    raiseDosError(dos_error::kBadFileNameOrNumber, name_);
  }
}

void HostFile::flush() {
  ensureOpen();
  std::size_t done = 0;
  while (done < pending_.size()) {
    // Loops over partial writes until the whole buffer is out.
    const ssize_t put = ::write(fd_, pending_.data() + done, pending_.size() - done);
    if (put < 0) {
      if (errno == EINTR) {
        continue;
      }
      // Dropping the buffer keeps a later flush or close from writing the same bytes again.
      pending_.clear();
      raiseErrno(errno, name_);
    }
    done += static_cast<std::size_t>(put);
  }
  pending_.clear();
}

}  // namespace quillet
