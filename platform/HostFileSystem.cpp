#include "platform/HostFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <optional>

#include "platform/DosError.h"
#include "platform/DosPath.h"

namespace quillet {

int dosErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return dos_error::kFileNotFound;
    case ENOTDIR:
      return dos_error::kPathNotFound;
    case EEXIST:
      return dos_error::kFileAlreadyExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return dos_error::kDiskFull;
    case EXDEV:
      return dos_error::kRenameAcrossDisks;
    case EIO:
      return dos_error::kDiskMediaError;
    case ENAMETOOLONG:
    case EINVAL:
      return dos_error::kBadFileName;
    case EBADF:
      return dos_error::kBadFileNameOrNumber;
    case EMFILE:
    case ENFILE:
      return dos_error::kTooManyFiles;
    case ENXIO:
    case ENODEV:
      return dos_error::kDiskNotReady;
    default:
      return dos_error::kPathFileAccessError;
  }
}

namespace {

[[noreturn]] void raise(int number, const std::string& what) {
  throw DosError(number, what);
}

[[noreturn]] void raiseErrno(int error, const std::string& what) {
  raise(dosErrorFromErrno(error), what);
}

enum class Kind { kMissing, kFile, kDirectory, kOther };

Kind kindOf(const std::string& host) {
  struct stat info {};
  if (::stat(host.c_str(), &info) != 0) {
    return Kind::kMissing;
  }
  if (S_ISREG(info.st_mode)) {
    return Kind::kFile;
  }
  if (S_ISDIR(info.st_mode)) {
    return Kind::kDirectory;
  }
  return Kind::kOther;
}

std::vector<std::string> hostEntries(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) {
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") {
      names.push_back(name);
    }
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// The host name in `directory` that a DOS component stands for: the exact name when it exists,
// else the first name equal to it without regard to letter case.
std::optional<std::string> matchHostName(const std::string& directory,
                                         const std::string& component) {
  if (kindOf(directory + "/" + component) != Kind::kMissing) {
    return component;
  }
  const std::string wanted = upperAscii(component);
  for (const auto& name : hostEntries(directory)) {
    if (upperAscii(name) == wanted) {
      return name;
    }
  }
  return std::nullopt;
}

std::string joinHost(const std::string& root, const std::string& name) {
  return root == "/" ? "/" + name : root + "/" + name;
}

// An open host file with a write buffer, so that text written a line at a time costs few calls.
class HostFile : public DosFile {
 public:
  HostFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~HostFile() override {
    try {
      close();
    } catch (const DosError&) {
      // A destructor cannot report; callers that care close explicitly.
    }
  }

  std::size_t read(std::span<char> buffer) override {
    flush();
    for (;;) {
      const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
      if (got >= 0) {
        return static_cast<std::size_t>(got);
      }
      if (errno != EINTR) {
        raiseErrno(errno, name_);
      }
    }
  }

  void write(std::string_view bytes) override {
    ensureOpen();
    pending_.append(bytes);
    if (pending_.size() >= kBufferLimit) {
      flush();
    }
  }

  void seek(std::uint64_t position) override {
    flush();
    if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) {
      raiseErrno(errno, name_);
    }
  }

  std::uint64_t length() override {
    flush();
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
      raiseErrno(errno, name_);
    }
    return static_cast<std::uint64_t>(info.st_size);
  }

  void close() override {
    if (fd_ < 0) {
      return;
    }
    try {
      flush();
    } catch (...) {
      ::close(fd_);
      fd_ = -1;
      throw;
    }
    const int result = ::close(fd_);
    fd_ = -1;
    if (result != 0 && errno != EINTR) {
      raiseErrno(errno, name_);
    }
  }

 private:
  static constexpr std::size_t kBufferLimit = 64 * 1024;

  void ensureOpen() const {
    if (fd_ < 0) {
      raise(dos_error::kBadFileNameOrNumber, name_);
    }
  }

  void flush() {
    ensureOpen();
    std::size_t done = 0;
    while (done < pending_.size()) {
      const ssize_t put = ::write(fd_, pending_.data() + done, pending_.size() - done);
      if (put < 0) {
        if (errno == EINTR) {
          continue;
        }
        pending_.clear();
        raiseErrno(errno, name_);
      }
      done += static_cast<std::size_t>(put);
    }
    pending_.clear();
  }

  int fd_;
  std::string name_;
  std::string pending_;
};

// The file that takes another's place keeps that file's permissions and, where we may set it, its
// owner: the BBS that writes the listing may run as another user than Quillet.
void keepAccessOf(const std::string& existing, const std::string& replacement) {
  struct stat info {};
  if (::stat(existing.c_str(), &info) != 0) {
    return;
  }
  if (::chown(replacement.c_str(), info.st_uid, info.st_gid) != 0) {
    // Only root may give a file away; the permissions still follow.
  }
  ::chmod(replacement.c_str(), info.st_mode & 07777);
}

// The status of the regular file `host` (the DOS `path`): a missing file is not found, a
// directory cannot be used as a file.
struct stat fileStatus(const std::string& host, std::string_view path) {
  struct stat info {};
  if (::stat(host.c_str(), &info) != 0) {
    raise(dos_error::kFileNotFound, std::string(path));
  }
  if (S_ISDIR(info.st_mode)) {
    raise(dos_error::kPathFileAccessError, std::string(path));
  }
  return info;
}

// Sets the file's modification and access times to `time`.
void setModificationTime(const std::string& host, std::string_view path,
                         const struct timespec& time) {
  if (kindOf(host) != Kind::kFile) {
    raise(
        kindOf(host) == Kind::kMissing ? dos_error::kFileNotFound : dos_error::kPathFileAccessError,
        std::string(path));
  }
  const struct timespec times[2] = {time, time};
  if (::utimensat(AT_FDCWD, host.c_str(), times, 0) != 0) {
    raiseErrno(errno, std::string(path));
  }
}

std::uint16_t packDate(const std::tm& when) {
  const int year = std::clamp(when.tm_year + 1900 - 1980, 0, 127);
  return static_cast<std::uint16_t>(year << 9 | (when.tm_mon + 1) << 5 | when.tm_mday);
}

std::uint16_t packTime(const std::tm& when) {
  return static_cast<std::uint16_t>(when.tm_hour << 11 | when.tm_min << 5 | when.tm_sec / 2);
}

}  // namespace

HostFileSystem::HostFileSystem(DriveMap drives, const std::string& hostWorkingDirectory)
    : drives_(std::move(drives)) {
  current_ = drives_.letters().front();
  const auto location = drives_.locate(hostWorkingDirectory);
  if (!location) {
    return;
  }
  current_ = location->drive;
  const auto& parts = location->components;
  if (std::all_of(parts.begin(), parts.end(),
                  [](const std::string& p) { return isValidDosName(upperAscii(p)); })) {
    std::vector<std::string> upper;
    for (const auto& part : parts) {
      upper.push_back(upperAscii(part));
    }
    currentDirectories_[current_] = upper;
  }
}

HostFileSystem::Resolved HostFileSystem::resolve(std::string_view path) {
  const DosPathText text = splitDosPath(path);
  Resolved resolved;
  resolved.drive = text.drive == 0 ? current_ : text.drive;
  const std::string* root = drives_.root(resolved.drive);
  if (root == nullptr) {
    raise(dos_error::kPathNotFound, std::string(path));
  }
  for (const auto& component : text.components) {
    if (component.find('/') != std::string::npos) {
      raise(dos_error::kBadFileName, std::string(path));
    }
  }
  const std::vector<std::string> base =
      text.rooted ? std::vector<std::string>{} : currentDirectories_[resolved.drive];
  const auto components = normalizeComponents(base, text.components);

  std::string host = *root;
  resolved.parentExists = true;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const bool last = i + 1 == components.size();
    const auto name = resolved.parentExists ? matchHostName(host, components[i]) : std::nullopt;
    host = joinHost(host, name ? *name : components[i]);
    resolved.components.push_back(upperAscii(components[i]));
    if (!last && (!name || kindOf(host) != Kind::kDirectory)) {
      resolved.parentExists = false;
    }
  }
  resolved.host = host;
  return resolved;
}

HostFileSystem::Resolved HostFileSystem::resolveForUse(std::string_view path) {
  Resolved resolved = resolve(path);
  if (!resolved.parentExists) {
    raise(dos_error::kPathNotFound, std::string(path));
  }
  return resolved;
}

std::vector<std::string> HostFileSystem::find(std::string_view spec, int attributeMask) {
  const bool directoriesToo = (attributeMask & attr::kDirectory) != 0;
  std::vector<std::string> names;
  try {
    DosPathText text = splitDosPath(spec);
    if (text.components.empty()) {
      // A drive or its root names the directory itself.
      const Resolved self = resolve(spec);
      if (directoriesToo && kindOf(self.host) == Kind::kDirectory) {
        names.push_back(".");
      }
      return names;
    }
    const std::string pattern = upperAscii(text.components.back());
    if (pattern == "." || pattern == "..") {
      const Resolved self = resolve(spec);
      if (directoriesToo && self.parentExists && kindOf(self.host) == Kind::kDirectory) {
        names.push_back(pattern);
      }
      return names;
    }
    text.components.pop_back();
    std::string directorySpec;
    if (text.drive != 0) {
      directorySpec += std::string(1, text.drive) + ":";
    }
    if (text.rooted) {
      directorySpec += "\\";
    }
    for (std::size_t i = 0; i < text.components.size(); ++i) {
      directorySpec += (i == 0 ? "" : "\\") + text.components[i];
    }
    if (directorySpec.empty()) {
      directorySpec = ".";
    }
    const Resolved directory = resolve(directorySpec);
    if (!directory.parentExists || kindOf(directory.host) != Kind::kDirectory) {
      return names;
    }
    for (const auto& hostName : hostEntries(directory.host)) {
      const std::string name = upperAscii(hostName);
      if (!isValidDosName(name) || !matchesDosWildcard(pattern, name)) {
        continue;
      }
      const Kind kind = kindOf(joinHost(directory.host, hostName));
      if (kind == Kind::kFile || (kind == Kind::kDirectory && directoriesToo)) {
        names.push_back(name);
      }
    }
  } catch (const DosError&) {
    return {};
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void HostFileSystem::selectDrive(char letter) {
  const char upper = upperAscii(std::string(1, letter))[0];
  if (drives_.root(upper) != nullptr) {
    current_ = upper;
  }
}

std::string HostFileSystem::currentDirectory(char drive) {
  const char letter = drive == 0 ? current_ : upperAscii(std::string(1, drive))[0];
  std::string out;
  for (const auto& component : currentDirectories_[letter]) {
    out += (out.empty() ? "" : "\\") + component;
  }
  return out;
}

void HostFileSystem::changeDirectory(std::string_view path) {
  const Resolved resolved = resolve(path);
  if (!resolved.parentExists || kindOf(resolved.host) != Kind::kDirectory) {
    raise(dos_error::kPathNotFound, std::string(path));
  }
  currentDirectories_[resolved.drive] = resolved.components;
}

void HostFileSystem::makeDirectory(std::string_view path) {
  const Resolved resolved = resolveForUse(path);
  if (resolved.components.empty() || ::mkdir(resolved.host.c_str(), 0777) != 0) {
    raise(dos_error::kPathFileAccessError, std::string(path));
  }
}

void HostFileSystem::removeDirectory(std::string_view path) {
  const Resolved resolved = resolveForUse(path);
  const Kind kind = kindOf(resolved.host);
  if (kind == Kind::kMissing) {
    raise(dos_error::kPathNotFound, std::string(path));
  }
  const auto& mine = currentDirectories_[resolved.drive];
  const bool isCurrent =
      mine.size() >= resolved.components.size() &&
      std::equal(resolved.components.begin(), resolved.components.end(), mine.begin());
  if (resolved.components.empty() || kind != Kind::kDirectory || isCurrent ||
      ::rmdir(resolved.host.c_str()) != 0) {
    raise(dos_error::kPathFileAccessError, std::string(path));
  }
}

std::unique_ptr<DosFile> HostFileSystem::open(std::string_view path, OpenMode mode) {
  const Resolved resolved = resolveForUse(path);
  if (resolved.components.empty()) {
    raise(dos_error::kBadFileName, std::string(path));
  }
  const Kind kind = kindOf(resolved.host);
  if (kind == Kind::kDirectory || kind == Kind::kOther) {
    raise(dos_error::kPathFileAccessError, std::string(path));
  }
  if (mode == OpenMode::kInput && kind == Kind::kMissing) {
    raise(dos_error::kFileNotFound, std::string(path));
  }
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::kInput:
      flags |= O_RDONLY;
      break;
    case OpenMode::kOutput:
      flags |= O_WRONLY | O_CREAT | O_TRUNC;
      break;
    case OpenMode::kAppend:
      flags |= O_WRONLY | O_CREAT | O_APPEND;
      break;
    case OpenMode::kBinary:
      flags |= O_RDWR | O_CREAT;
      break;
  }
  const int fd = ::open(resolved.host.c_str(), flags, 0666);
  if (fd < 0) {
    raiseErrno(errno, std::string(path));
  }
  return std::make_unique<HostFile>(fd, std::string(path));
}

void HostFileSystem::rename(std::string_view from, std::string_view to) {
  const Resolved source = resolveForUse(from);
  if (kindOf(source.host) == Kind::kMissing) {
    raise(dos_error::kFileNotFound, std::string(from));
  }
  const Resolved target = resolveForUse(to);
  if (source.drive != target.drive) {
    raise(dos_error::kRenameAcrossDisks, std::string(from));
  }
  const bool sameEntry = upperAscii(source.host) == upperAscii(target.host);
  if (!sameEntry && kindOf(target.host) != Kind::kMissing) {
    raise(dos_error::kFileAlreadyExists, std::string(to));
  }
  if (::rename(source.host.c_str(), target.host.c_str()) != 0) {
    raiseErrno(errno, std::string(from));
  }
}

void HostFileSystem::replace(std::string_view from, std::string_view to) {
  const Resolved source = resolveForUse(from);
  if (kindOf(source.host) != Kind::kFile) {
    raise(dos_error::kFileNotFound, std::string(from));
  }
  const Resolved target = resolveForUse(to);
  if (kindOf(target.host) == Kind::kDirectory) {
    raise(dos_error::kPathFileAccessError, std::string(to));
  }
  keepAccessOf(target.host, source.host);
  if (::rename(source.host.c_str(), target.host.c_str()) != 0) {
    raiseErrno(errno, std::string(from));
  }
}

void HostFileSystem::remove(std::string_view path) {
  const Resolved resolved = resolveForUse(path);
  const Kind kind = kindOf(resolved.host);
  if (kind == Kind::kMissing) {
    raise(dos_error::kFileNotFound, std::string(path));
  }
  if (kind == Kind::kDirectory || ::unlink(resolved.host.c_str()) != 0) {
    raise(dos_error::kPathFileAccessError, std::string(path));
  }
}

DosStamp HostFileSystem::fileStamp(std::string_view path) {
  const struct stat info = fileStatus(resolveForUse(path).host, path);
  std::tm when{};
  ::localtime_r(&info.st_mtime, &when);
  return DosStamp{packDate(when), packTime(when)};
}

void HostFileSystem::setFileStamp(std::string_view path, DosStamp stamp) {
  std::tm when{};
  when.tm_year = (stamp.date >> 9) + 80;
  when.tm_mon = ((stamp.date >> 5) & 15) - 1;
  when.tm_mday = stamp.date & 31;
  when.tm_hour = stamp.time >> 11;
  when.tm_min = (stamp.time >> 5) & 63;
  when.tm_sec = (stamp.time & 31) * 2;
  when.tm_isdst = -1;
  setModificationTime(resolveForUse(path).host, path, {std::mktime(&when), 0});
}

HostTime HostFileSystem::fileTime(std::string_view path) {
  const struct stat info = fileStatus(resolveForUse(path).host, path);
  std::tm when{};
  ::localtime_r(&info.st_mtime, &when);
  return HostTime{info.st_mtim.tv_sec, info.st_mtim.tv_nsec, when.tm_year + 1900};
}

void HostFileSystem::setFileTime(std::string_view path, const HostTime& time) {
  setModificationTime(
      resolveForUse(path).host, path,
      {static_cast<std::time_t>(time.seconds), static_cast<long>(time.nanoseconds)});
}

std::string HostFileSystem::hostPath(std::string_view path) {
  return resolve(path).host;
}

}  // namespace quillet
