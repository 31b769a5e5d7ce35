#include "platform/HostReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <thread>

#include "platform/DosError.h"
#include "platform/HostErrors.h"
#include "platform/HostFile.h"
#include "platform/HostLock.h"

namespace quillet {

namespace {

constexpr auto kLockPoll = std::chrono::milliseconds(20);
constexpr const char* kCopySuffix = ".$$$";

// The same file, as it was (length and modification time) or longer: a writer that does not take
// the lock, such as the BBS recording an upload, appends to it. Anything else (another file put in
// its place, a shorter one, one rewritten in place) means it has to be read again.
bool asReadOrAppended(const struct stat& now, const struct stat& read) {
  const bool unchanged = now.st_size == read.st_size && now.st_mtim.tv_sec == read.st_mtim.tv_sec &&
                         now.st_mtim.tv_nsec == read.st_mtim.tv_nsec;
  return sameFile(now, read) && (unchanged || now.st_size > read.st_size);
}

// The file a name stands for once its links are followed, so that the copy is made beside it and
// the rename replaces it, not the link.
std::string linkTarget(const std::string& host, const std::string& dosPath) {
  char resolved[PATH_MAX];
  if (::realpath(host.c_str(), resolved) == nullptr) {
    raiseErrno(errno, dosPath);
  }
  return resolved;
}

std::string folderOf(const std::string& host) {
  const auto slash = host.rfind('/');
  return slash == 0 ? "/" : host.substr(0, slash);
}

// A file whose permission bits forbid every write was locked by its owner, as DOS's read-only
// attribute locks a file: not even root replaces it.
bool mayWrite(const std::string& host, const struct stat& info) {
  return (info.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS) == 0;
}

// A second descriptor for a HostFile to own and close, so that the first one outlives it.
int duplicate(int fd, const std::string& what) {
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) {
    raiseErrno(errno, what);
  }
  return copy;
}

void syncOrRaise(int fd, const std::string& what) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) {
      raiseErrno(errno, what);
    }
  }
}

// The held file's bytes up to the length it had when the lock was taken. A writer that does not
// take the lock may append while the file is read; those bytes are the commit's to carry over,
// after the new content. Read here too, they would be written twice, and a read could stop inside a
// line still being written. Reads by position leave the held descriptor's offset alone.
class HeldOriginal : public DosFile {
 public:
  HeldOriginal(int fd, off_t length, std::string name)
      : fd_(fd), length_(static_cast<std::uint64_t>(length)), name_(std::move(name)) {}

  std::size_t read(std::span<char> buffer) override {
    ensureOpen();
    if (at_ >= length_) {
      return 0;
    }
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), length_ - at_));
    for (;;) {
      const ssize_t got = ::pread(fd_, buffer.data(), wanted, static_cast<off_t>(at_));
      if (got >= 0) {
        at_ += static_cast<std::uint64_t>(got);
        return static_cast<std::size_t>(got);
      }
      if (errno != EINTR) {
        raiseErrno(errno, name_);
      }
    }
  }
  // Held for reading only.
  void write(std::string_view) override { raiseErrno(EBADF, name_); }
  void seek(std::uint64_t position) override {
    ensureOpen();
    at_ = position;
  }
  std::uint64_t length() override {
    ensureOpen();
    return length_;
  }
  // The descriptor is the replacement's, which keeps the lock on it.
  void close() override { open_ = false; }

 private:
  void ensureOpen() const {
    if (!open_) {
      raiseDosError(dos_error::kBadFileNameOrNumber, name_);
    }
  }

  int fd_;
  std::uint64_t length_;
  std::string name_;
  std::uint64_t at_ = 0;
  bool open_ = true;
};

class HostReplacement : public FileReplacement {
 public:
  HostReplacement(Descriptor held, const struct stat& state, std::string target,
                  const std::string& dosPath)
      : held_(std::move(held)),
        state_(state),
        target_(std::move(target)),
        copyHost_(target_ + kCopySuffix),
        copyDosPath_(dosPath + kCopySuffix),
        original_(held_.get(), state_.st_size, dosPath) {}

  ~HostReplacement() override {
    if (copyFd_.get() >= 0 && !committed_) {
      ::unlink(copyHost_.c_str());
    }
  }

  DosFile& original() override { return original_; }
  const std::string& copyPath() const override { return copyDosPath_; }

  DosFile& createCopy() override {
    // A copy left by a run that was cut off goes, whatever it is; the new one is never reached
    // through a link.
    if (::unlink(copyHost_.c_str()) != 0 && errno != ENOENT) {
      raiseErrno(errno, copyDosPath_);
    }
    Descriptor fd(::open(copyHost_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
      raiseErrno(errno, copyDosPath_);
    }
    copy_ = std::make_unique<HostFile>(duplicate(fd.get(), copyDosPath_), copyDosPath_);
    copyFd_ = std::move(fd);
    return *copy_;
  }

  bool commit() override {
    copy_->close();
    syncOrRaise(copyFd_.get(), copyDosPath_);
    struct stat now {};
    if (::stat(target_.c_str(), &now) != 0 || !asReadOrAppended(now, state_)) {
      return false;
    }
    keepAccess();
    if (::rename(copyHost_.c_str(), target_.c_str()) != 0) {
      raiseErrno(errno, copyDosPath_);
    }
    committed_ = true;
    keepLateAppends();
    syncFolder();
    return true;
  }

 private:
  // The BBS that writes the listing may run as another user.
  void keepAccess() {
    if (::fchown(copyFd_.get(), state_.st_uid, state_.st_gid) != 0) {
      // Only root may give a file away; the permissions follow in any case.
    }
    if (::fchmod(copyFd_.get(), state_.st_mode & 07777) != 0) {
      raiseErrno(errno, copyDosPath_);
    }
  }

  // What a writer that does not take the lock appended to the old file since it was held, up to
  // the rename, goes after the new content: a busy BBS appends faster than a big DIR file is read
  // again. Past the commit point nothing may fail, so this is done as far as it can be.
  void keepLateAppends() {
    struct stat old {};
    if (::fstat(held_.get(), &old) != 0 || old.st_size <= state_.st_size) {
      return;
    }
    std::string late(static_cast<std::size_t>(old.st_size - state_.st_size), '\0');
    const ssize_t got = ::pread(held_.get(), late.data(), late.size(), state_.st_size);
    if (got <= 0) {
      return;
    }
    const Descriptor now(::open(target_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    if (now.get() >= 0 && ::write(now.get(), late.data(), static_cast<std::size_t>(got)) == got) {
      ::fsync(now.get());
    }
  }

  // The rename is only durable once the folder that holds it is on the disk.
  void syncFolder() {
    Descriptor folder(::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
      raiseErrno(errno, copyDosPath_);
    }
    syncOrRaise(folder.get(), copyDosPath_);
  }

  Descriptor held_;  // holds the lock until the object goes
  struct stat state_;
  std::string target_;
  std::string copyHost_;
  std::string copyDosPath_;
  HeldOriginal original_;
  Descriptor copyFd_;
  std::unique_ptr<HostFile> copy_;
  bool committed_ = false;
};

}  // namespace

std::unique_ptr<FileReplacement> holdForReplacement(const std::string& host,
                                                    const std::string& dosPath,
                                                    std::chrono::milliseconds waitLimit) {
  const auto deadline = std::chrono::steady_clock::now() + waitLimit;
  for (;;) {
    const std::string target = linkTarget(host, dosPath);
    Descriptor fd(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat state {};
    if (fd.get() < 0 || ::fstat(fd.get(), &state) != 0) {
      raiseErrno(errno, dosPath);
    }
    if (!S_ISREG(state.st_mode) || !mayWrite(target, state)) {
      raiseDosError(dos_error::kPathFileAccessError, dosPath);
    }
    if (!lockAtOnce(fd.get(), dosPath)) {
      if (std::chrono::steady_clock::now() >= deadline) {
        raiseDosError(dos_error::kPathFileAccessError, dosPath);
      }
      std::this_thread::sleep_for(kLockPoll);
      continue;
    }
    if (!stillNamed(fd.get(), target)) {
      continue;
    }
    // The state the file is read in, against which the commit checks that nobody changed it.
    if (::fstat(fd.get(), &state) != 0) {
      raiseErrno(errno, dosPath);
    }
    return std::make_unique<HostReplacement>(std::move(fd), state, target, dosPath);
  }
}

}  // namespace quillet
