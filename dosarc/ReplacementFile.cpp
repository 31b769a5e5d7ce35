#include "ReplacementFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "DosarcError.h"
#include "FileAccess.h"

namespace dosarc {
namespace {

constexpr std::string_view kCopyPrefix = ".dosarc-";
constexpr std::size_t kRandomLetters = 6;

std::string failure(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
  const std::filesystem::path parent = path.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

bool takeLock(int fd, int operation) {
  while (::flock(fd, operation) != 0) {
    if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

// The folder's lock for one scope. Where the file system keeps no locks no dosarc gets it, and
// leftovers there are never removed, which keeps every live copy safe.
class FolderLock {
 public:
  FolderLock(int folder, int operation) : folder_(folder), held_(takeLock(folder, operation)) {}
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() {
    if (held_) {
      ::flock(folder_, LOCK_UN);
    }
  }
  bool held() const { return held_; }

 private:
  int folder_;
  bool held_;
};

// Removes the copy `name` when no live process holds its lock. The name must still stand for the
// file that was locked: what is removed is the abandoned file, never one created since.
void removeIfAbandoned(int folder, const char* name) {
  const Descriptor fd(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat opened {};
  if (!fd.valid() || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
      !takeLock(fd.get(), LOCK_EX | LOCK_NB)) {
    return;
  }
  struct stat named {};
  if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
      named.st_ino == opened.st_ino) {
    ::unlinkat(folder, name, 0);
  }
}

struct CloseDirectory {
  void operator()(DIR* directory) const { ::closedir(directory); }
};

// Clears the leftovers of killed writers from the folder. When another dosarc is creating a copy
// there just now, the folder's lock is busy and the clearing waits for a later sweep.
void removeAbandonedCopiesIn(int folder) {
  const FolderLock exclusive(folder, LOCK_EX | LOCK_NB);
  if (!exclusive.held()) {
    return;
  }
  const int listingFd = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
  if (listingFd < 0) {
    return;
  }
  const std::unique_ptr<DIR, CloseDirectory> listing(::fdopendir(listingFd));
  if (!listing) {
    ::close(listingFd);
    return;
  }
  ::rewinddir(listing.get());
  while (const dirent* entry = ::readdir(listing.get())) {
    if (isReplacementCopyName(entry->d_name)) {
      removeIfAbandoned(folder, entry->d_name);
    }
  }
}

// Creates the copy and locks it while the folder's shared lock keeps clearing out: no other
// dosarc can see the copy unlocked.
Descriptor createLockedCopy(int folder, const std::filesystem::path& folderPath,
                            std::filesystem::path& copyPath) {
  const FolderLock shared(folder, LOCK_SH);
  std::string pattern = (folderPath / (std::string(kCopyPrefix) + "XXXXXX")).string();
  Descriptor copy(::mkostemp(pattern.data(), O_CLOEXEC));
  if (!copy.valid()) {
    throw DosarcError(failure("cannot create a temporary file in", folderPath));
  }
  copyPath = pattern;
  // A new file nobody else has opened: the lock is ours unless the file system keeps none, and
  // then nobody can take it to judge the copy abandoned.
  takeLock(copy.get(), LOCK_EX | LOCK_NB);
  return copy;
}

}  // namespace

bool isReplacementCopyName(std::string_view name) {
  if (name.size() != kCopyPrefix.size() + kRandomLetters || !name.starts_with(kCopyPrefix)) {
    return false;
  }
  for (const char c : name.substr(kCopyPrefix.size())) {
    const bool letterOrDigit =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letterOrDigit) {
      return false;
    }
  }
  return true;
}

void removeAbandonedCopies(const std::filesystem::path& folder) {
  const Descriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (opened.valid()) {
    removeAbandonedCopiesIn(opened.get());
  }
}

ReplacementFile::ReplacementFile(const std::filesystem::path& original)
    : originalPath_(original), original_(::open(original.c_str(), O_RDONLY | O_CLOEXEC)) {
  if (!original_.valid()) {
    throw DosarcError(failure("cannot open", original));
  }
  if (::fstat(original_.get(), &status_) != 0) {
    throw DosarcError(failure("cannot examine", original));
  }
  if (!S_ISREG(status_.st_mode)) {
    throw DosarcError(original.string() + " is not a regular file");
  }
  const std::filesystem::path folder = folderOf(original);
  folder_.reset(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder_.valid()) {
    throw DosarcError(failure("cannot open the folder", folder));
  }
  copy_ = createLockedCopy(folder_.get(), folder, copyPath_);
}

ReplacementFile::~ReplacementFile() {
  // The name goes first, then the descriptor and with it the lock: a copy is never seen unlocked
  // while its writer lives.
  if (!committed_) {
    ::unlink(copyPath_.c_str());
  }
}

void ReplacementFile::append(std::string_view data) {
  writeAll(copy_.get(), data);
}

void ReplacementFile::commit() {
  if (::fchown(copy_.get(), status_.st_uid, status_.st_gid) != 0) {
    // Only root may give a file away; the permissions follow all the same.
  }
  const struct timespec dates[2] = {status_.st_atim, status_.st_mtim};
  if (::fchmod(copy_.get(), status_.st_mode & 07777) != 0 || ::futimens(copy_.get(), dates) != 0 ||
      ::fsync(copy_.get()) != 0) {
    throw DosarcError(failure("cannot finish the new copy of", originalPath_));
  }
  if (::rename(copyPath_.c_str(), originalPath_.c_str()) != 0) {
    throw DosarcError(failure("cannot replace", originalPath_));
  }
  committed_ = true;
  // The new file is in place. Syncing the folder makes the rename outlast a power cut; should it
  // fail, nothing can be undone and the replacement has happened all the same.
  static_cast<void>(::fsync(folder_.get()));
}

}  // namespace dosarc
