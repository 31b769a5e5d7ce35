/*
 * Maps DOS paths onto host paths and carries out DOS file services there. Every operation starts
 * from resolve, which picks the drive, joins a relative path to that drive's current directory and
 * then walks the host tree one component at a time. resolveForUse adds the "path not found" check
 * for a missing parent. Each operation then checks the HostKind of the result and turns host
 * failures into DOS error numbers. The current drive and the per-drive current directories are
 * shared state, read by resolve and currentDirectory and written by selectDrive, changeDirectory
 * and the constructor.
 */
#include "platform/HostFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <optional>

#include "platform/DosError.h"
#include "platform/DosPath.h"
#include "platform/HostErrors.h"
#include "platform/HostFile.h"
#include "platform/HostLock.h"
#include "platform/HostNames.h"
#include "platform/HostReplacement.h"

namespace quillet {

namespace {

// Years since 1980 go in bits 9–15, the month in bits 5–8 and the day in bits 0–4. The year is
// clamped to 0..127, so 1975 packs as year 0 and 2110 as 127, while month and day are kept. For 23
// July 1993: 13<<9 | 7<<5 | 23 = 6903.
std::uint16_t packDate(const std::tm& when) {
  const int year = std::clamp(when.tm_year + 1900 - 1980, 0, 127);
  return static_cast<std::uint16_t>(year << 9 | (when.tm_mon + 1) << 5 | when.tm_mday);
}

// Hours go in bits 11–15 and minutes in bits 5–10, and seconds are halved into bits 0–4, so an odd
// second loses one. For 14:05:08: 14<<11 | 5<<5 | 4 = 28836.
std::uint16_t packTime(const std::tm& when) {
  return static_cast<std::uint16_t>(when.tm_hour << 11 | when.tm_min << 5 | when.tm_sec / 2);
}

// The status of the regular file `host` (the DOS `path`): a missing file is not found, a
// directory cannot be used as a file.
struct stat fileStatus(const std::string& host, std::string_view path) {
  struct stat info {};
  // Any stat failure is reported as file not found, not only a missing entry.
  if (::stat(host.c_str(), &info) != 0) {
    raiseDosError(dos_error::kFileNotFound, std::string(path));
  }
  if (S_ISDIR(info.st_mode)) {
    raiseDosError(dos_error::kPathFileAccessError, std::string(path));
  }
  return info;
}

// Sets the file's modification and access times to `time`.
void setModificationTime(const std::string& host, std::string_view path,
                         const struct timespec& time) {
  // The kind is checked first so that a missing file gives file not found and anything else that
  // is not a regular file gives an access error. Other utimensat failures go through raiseErrno.
  if (hostKindOf(host) != HostKind::kFile) {
    raiseDosError(hostKindOf(host) == HostKind::kMissing ? dos_error::kFileNotFound
                                                         : dos_error::kPathFileAccessError,
                  std::string(path));
  }
  // Index 0 is the access time and index 1 the modification time; both get the same value.
  const struct timespec times[2] = {time, time};
  if (::utimensat(AT_FDCWD, host.c_str(), times, 0) != 0) {
    raiseErrno(errno, std::string(path));
  }
}

// An flock on an open descriptor: it lasts while the descriptor is open.
class HostPathLock : public PathLock {
 public:
  explicit HostPathLock(Descriptor fd) : fd_(std::move(fd)) {}

 private:
  Descriptor fd_;
};

// Files answer every mask; directories only one that asks for them.
bool answersMask(HostKind kind, int attributeMask) {
  // Missing entries and entries of kind kOther never answer any mask.
  return kind == HostKind::kFile ||
         (kind == HostKind::kDirectory && (attributeMask & attr::kDirectory) != 0);
}

// The directory part of a split path, as a DOS path ("." when it has none).
std::string directorySpec(const DosPathText& text) {
  // For example, drive 'C', rooted, components {"UPLOAD"} gives "C:\UPLOAD". No drive, not rooted
  // and no components gives ".", which resolves to the current directory.
  std::string spec;
  if (text.drive != 0) {
    spec += std::string(1, text.drive) + ":";
  }
  if (text.rooted) {
    spec += "\\";
  }
  for (std::size_t i = 0; i < text.components.size(); ++i) {
    spec += (i == 0 ? "" : "\\") + text.components[i];
  }
  return spec.empty() ? "." : spec;
}

}  // namespace

// The first mapped letter is the fallback drive; its current directory stays at the root, because
// there is no map entry for it. The located directory becomes current only if every component,
// upper-cased, is a valid DOS name. Otherwise the located drive is kept but left at its root.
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
  // A letter with no mapped root fails here, before any component is looked at.
  if (root == nullptr) {
    raiseDosError(dos_error::kPathNotFound, std::string(path));
  }
  for (const auto& component : text.components) {
    // A '/' inside a component would act as a host separator in joinHost, so it is refused. For
    // example, "C:\..\etc/passwd" raises bad file name.
    if (component.find('/') != std::string::npos) {
      raiseDosError(dos_error::kBadFileName, std::string(path));
    }
  }
  const std::vector<std::string> base =
      text.rooted ? std::vector<std::string>{} : currentDirectories_[resolved.drive];
  const auto components = normalizeComponents(base, text.components);

  std::string host = *root;
  resolved.parentExists = true;
  // Each component is matched case-insensitively through names_ only while its parent exists;
  // after that, the remaining components are joined as written. Only a component before the last
  // can clear parentExists, so a path to a file not yet created still resolves with parentExists
  // true.
  for (std::size_t i = 0; i < components.size(); ++i) {
    const bool last = i + 1 == components.size();
    const auto name = resolved.parentExists ? names_.match(host, components[i]) : std::nullopt;
    host = joinHost(host, name ? *name : components[i]);
    resolved.components.push_back(upperAscii(components[i]));
    if (!last && (!name || hostKindOf(host) != HostKind::kDirectory)) {
      resolved.parentExists = false;
    }
  }
  resolved.host = host;
  return resolved;
}

HostFileSystem::Resolved HostFileSystem::resolveForUse(std::string_view path) {
  Resolved resolved = resolve(path);
  if (!resolved.parentExists) {
    raiseDosError(dos_error::kPathNotFound, std::string(path));
  }
  return resolved;
}

// The cases are tried in order: the directory itself, then "." or "..", then a single named entry,
// then a full listing. Any DosError raised along the way, for example by an unmapped drive, yields
// an empty list.
std::vector<std::string> HostFileSystem::find(std::string_view spec, int attributeMask) {
  try {
    DosPathText text = splitDosPath(spec);
    if (text.components.empty()) {
      // A drive or its root names the directory itself.
      const Resolved self = resolve(spec);
      if ((attributeMask & attr::kDirectory) != 0 &&
          hostKindOf(self.host) == HostKind::kDirectory) {
        return {"."};
      }
      return {};
    }
    const std::string pattern = upperAscii(text.components.back());
    if (pattern == "." || pattern == "..") {
      const Resolved self = resolve(spec);
      if ((attributeMask & attr::kDirectory) != 0 && self.parentExists &&
          hostKindOf(self.host) == HostKind::kDirectory) {
        return {pattern};
      }
      return {};
    }
    // Patterns that fail isValidDosName, and named entries that do not answer the mask, fall
    // through to listing the directory.
    if (isValidDosName(pattern)) {
      if (auto named = findNamed(spec, pattern, attributeMask)) {
        return *named;
      }
    }
    // Dropping only the pattern keeps the drive and the leading backslash, so the directory
    // resolves the same way the whole spec did.
    text.components.pop_back();
    const Resolved directory = resolve(directorySpec(text));
    if (!directory.parentExists || hostKindOf(directory.host) != HostKind::kDirectory) {
      return {};
    }
    return matchingNames(directory.host, pattern, attributeMask);
  } catch (const DosError&) {
    return {};
  }
}

// Returns host paths, not DOS names. It lists regular files whose upper-cased host name matches
// the pattern but is not a valid DOS name. The order is that of names_.kept, with no sorting.
std::vector<std::string> HostFileSystem::filesWithoutDosName(std::string_view spec) {
  std::vector<std::string> paths;
  try {
    DosPathText text = splitDosPath(spec);
    if (text.components.empty()) {
      return paths;
    }
    const std::string pattern = upperAscii(text.components.back());
    text.components.pop_back();
    const Resolved directory = resolve(directorySpec(text));
    if (!directory.parentExists || hostKindOf(directory.host) != HostKind::kDirectory) {
      return paths;
    }
    for (const auto& hostName : names_.kept(directory.host)) {
      const std::string name = upperAscii(hostName);
      const std::string host = joinHost(directory.host, hostName);
      if (!isValidDosName(name) && matchesDosWildcard(pattern, name) &&
          hostKindOf(host) == HostKind::kFile) {
        paths.push_back(host);
      }
    }
  } catch (const DosError&) {
    return {};
  }
  return paths;
}

// One name without wildcards names at most one entry: its directory need not be read. Nothing
// when the entry found does not answer the mask; another entry of the same name in another
// letter case still may, and only the directory's listing can tell.
std::optional<std::vector<std::string>> HostFileSystem::findNamed(std::string_view spec,
                                                                  const std::string& name,
                                                                  int attributeMask) {
  // An empty vector is a final answer (the parent or the entry is missing). The name returned is
  // the upper-cased pattern, not the host spelling.
  const Resolved resolved = resolve(spec);
  if (!resolved.parentExists) {
    return std::vector<std::string>{};
  }
  const HostKind kind = hostKindOf(resolved.host);
  if (kind == HostKind::kMissing) {
    return std::vector<std::string>{};
  }
  if (answersMask(kind, attributeMask)) {
    return std::vector<std::string>{name};
  }
  return std::nullopt;
}

std::vector<std::string> HostFileSystem::matchingNames(const std::string& directory,
                                                       const std::string& pattern,
                                                       int attributeMask) {
  std::vector<std::string> names;
  for (const auto& hostName : names_.list(directory)) {
    const std::string name = upperAscii(hostName);
    if (isValidDosName(name) && matchesDosWildcard(pattern, name) &&
        answersMask(hostKindOf(joinHost(directory, hostName)), attributeMask)) {
      names.push_back(name);
    }
  }
  // Host names that differ only in letter case upper-case to the same DOS name. For example, dir1
  // and DIR1 must show as one DIR1.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void HostFileSystem::selectDrive(char letter) {
  const char upper = upperAscii(std::string(1, letter))[0];
  // An unmapped letter leaves the current drive unchanged, without an error.
  if (drives_.root(upper) != nullptr) {
    current_ = upper;
  }
}

std::string HostFileSystem::currentDirectory(char drive) {
  // A drive of 0 means the current drive. The result has no drive and no leading backslash, so the
  // root is "".
  const char letter = drive == 0 ? current_ : upperAscii(std::string(1, drive))[0];
  std::string out;
  for (const auto& component : currentDirectories_[letter]) {
    out += (out.empty() ? "" : "\\") + component;
  }
  return out;
}

void HostFileSystem::changeDirectory(std::string_view path) {
  const Resolved resolved = resolve(path);
  if (!resolved.parentExists || hostKindOf(resolved.host) != HostKind::kDirectory) {
    raiseDosError(dos_error::kPathNotFound, std::string(path));
  }
  // The upper-cased components are stored: "C:\bbs\main" is kept as BBS\MAIN. The current drive
  // does not change.
  currentDirectories_[resolved.drive] = resolved.components;
}

void HostFileSystem::makeDirectory(std::string_view path) {
  const Resolved resolved = resolveForUse(path);
  // No components means the drive root. Any mkdir failure, including an existing entry, becomes an
  // access error without looking at errno.
  if (resolved.components.empty() || ::mkdir(resolved.host.c_str(), 0777) != 0) {
    raiseDosError(dos_error::kPathFileAccessError, std::string(path));
  }
}

void HostFileSystem::removeDirectory(std::string_view path) {
  const Resolved resolved = resolveForUse(path);
  const HostKind kind = hostKindOf(resolved.host);
  if (kind == HostKind::kMissing) {
    raiseDosError(dos_error::kPathNotFound, std::string(path));
  }
  // The removal is refused when the target is the drive's current directory or any ancestor of it.
  // For example, with BBS\MAIN current, C:\BBS is a prefix and is refused. Both sides are
  // upper-case.
  const auto& mine = currentDirectories_[resolved.drive];
  const bool isCurrent =
      mine.size() >= resolved.components.size() &&
      std::equal(resolved.components.begin(), resolved.components.end(), mine.begin());
  if (resolved.components.empty() || kind != HostKind::kDirectory || isCurrent ||
      ::rmdir(resolved.host.c_str()) != 0) {
    raiseDosError(dos_error::kPathFileAccessError, std::string(path));
  }
}

std::unique_ptr<DosFile> HostFileSystem::open(std::string_view path, OpenMode mode) {
  const Resolved resolved = resolveForUse(path);
  // A bare drive or root names no file.
  if (resolved.components.empty()) {
    raiseDosError(dos_error::kBadFileName, std::string(path));
  }
  const HostKind kind = hostKindOf(resolved.host);
  if (kind == HostKind::kDirectory || kind == HostKind::kOther) {
    raiseDosError(dos_error::kPathFileAccessError, std::string(path));
  }
  // Only input needs an existing file; every other mode opens with O_CREAT. Binary opens
  // read-write and does not truncate.
  if (mode == OpenMode::kInput && kind == HostKind::kMissing) {
    raiseDosError(dos_error::kFileNotFound, std::string(path));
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
  // Failures raised later by the file name the DOS path as the caller wrote it.
  return std::make_unique<HostFile>(fd, std::string(path));
}

void HostFileSystem::rename(std::string_view from, std::string_view to) {
  const Resolved source = resolveForUse(from);
  if (hostKindOf(source.host) == HostKind::kMissing) {
    raiseDosError(dos_error::kFileNotFound, std::string(from));
  }
  const Resolved target = resolveForUse(to);
  if (source.drive != target.drive) {
    raiseDosError(dos_error::kRenameAcrossDisks, std::string(from));
  }
  // Comparing host paths without regard to case lets a rename that only changes letter case go
  // ahead although the target "exists".
  const bool sameEntry = upperAscii(source.host) == upperAscii(target.host);
  if (!sameEntry && hostKindOf(target.host) != HostKind::kMissing) {
    raiseDosError(dos_error::kFileAlreadyExists, std::string(to));
  }
  if (::rename(source.host.c_str(), target.host.c_str()) != 0) {
    raiseErrno(errno, std::string(from));
  }
}

std::unique_ptr<FileReplacement> HostFileSystem::openForReplacement(
    std::string_view path, std::chrono::milliseconds waitLimit) {
  const Resolved resolved = resolveForUse(path);
  // A bare drive or root counts as not found, like a missing file.
  if (resolved.components.empty() || hostKindOf(resolved.host) == HostKind::kMissing) {
    raiseDosError(dos_error::kFileNotFound, std::string(path));
  }
  return holdForReplacement(resolved.host, std::string(path), waitLimit);
}

void HostFileSystem::remove(std::string_view path) {
  const Resolved resolved = resolveForUse(path);
  const HostKind kind = hostKindOf(resolved.host);
  if (kind == HostKind::kMissing) {
    raiseDosError(dos_error::kFileNotFound, std::string(path));
  }
  // Directories are refused before unlink is tried. Any unlink failure is an access error.
  if (kind == HostKind::kDirectory || ::unlink(resolved.host.c_str()) != 0) {
    raiseDosError(dos_error::kPathFileAccessError, std::string(path));
  }
}

DosStamp HostFileSystem::fileStamp(std::string_view path) {
  const struct stat info = fileStatus(resolveForUse(path).host, path);
  // The stamp is taken in local time, matching setFileStamp's use of mktime.
  std::tm when{};
  ::localtime_r(&info.st_mtime, &when);
  return DosStamp{packDate(when), packTime(when)};
}

void HostFileSystem::setFileStamp(std::string_view path, DosStamp stamp) {
  std::tm when{};
  // This is the inverse of packDate and packTime. DOS years count from 1980 and tm_year counts
  // from 1900, hence +80. For example, date 33 unpacks to 1 January 1980.
  when.tm_year = (stamp.date >> 9) + 80;
  when.tm_mon = ((stamp.date >> 5) & 15) - 1;
  when.tm_mday = stamp.date & 31;
  when.tm_hour = stamp.time >> 11;
  when.tm_min = (stamp.time >> 5) & 63;
  when.tm_sec = (stamp.time & 31) * 2;
  // -1 lets mktime decide whether daylight saving applies; the nanoseconds are set to 0.
  when.tm_isdst = -1;
  setModificationTime(resolveForUse(path).host, path, {std::mktime(&when), 0});
}

HostTime HostFileSystem::fileTime(std::string_view path) {
  const struct stat info = fileStatus(resolveForUse(path).host, path);
  std::tm when{};
  ::localtime_r(&info.st_mtime, &when);
  // The exact seconds and nanoseconds are returned with the year in local time.
  return HostTime{info.st_mtim.tv_sec, info.st_mtim.tv_nsec, when.tm_year + 1900};
}

void HostFileSystem::setFileTime(std::string_view path, const HostTime& time) {
  setModificationTime(
      resolveForUse(path).host, path,
      {static_cast<std::time_t>(time.seconds), static_cast<long>(time.nanoseconds)});
}

std::string HostFileSystem::hostPath(std::string_view path) {
  // This uses resolve, not resolveForUse, so a path under a missing directory still yields a host
  // path.
  return resolve(path).host;
}

std::optional<std::string> HostFileSystem::dosPathOf(std::string_view hostPath) {
  // Only absolute host paths can lie under a drive root.
  if (hostPath.empty() || hostPath.front() != '/') {
    return std::nullopt;
  }
  const auto location = drives_.locate(std::string(hostPath));
  if (!location) {
    return std::nullopt;
  }
  std::string dos = std::string(1, location->drive) + ":";
  for (const auto& component : location->components) {
    dos += "\\" + upperAscii(component);
  }
  // A drive root gets a trailing backslash ("C:\"); deeper paths get none ("D:\QUILLET").
  return location->components.empty() ? dos + "\\" : dos;
}

std::unique_ptr<PathLock> HostFileSystem::tryLock(std::string_view path) {
  const Resolved resolved = resolve(path);
  // A missing parent or a missing entry yields nullptr rather than an error. Any other open
  // failure raises.
  if (!resolved.parentExists) {
    return nullptr;
  }
  // Read-only, and never blocking: the lock needs no more, whatever the path names.
  Descriptor fd(::open(resolved.host.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) {
      return nullptr;
    }
    raiseErrno(errno, std::string(path));
  }
  // Nothing is returned when lockAtOnce or stillNamed against the resolved host path reports
  // false. fd then goes out of scope with the function.
  if (!lockAtOnce(fd.get(), std::string(path)) || !stillNamed(fd.get(), resolved.host)) {
    return nullptr;
  }
  return std::make_unique<HostPathLock>(std::move(fd));
}

}  // namespace quillet
