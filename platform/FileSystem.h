#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// DOS search attributes. Ordinary files always match; directories only when the mask asks.
namespace attr {
constexpr int kReadOnly = 0x01;
constexpr int kHidden = 0x02;
constexpr int kSystem = 0x04;
constexpr int kVolumeLabel = 0x08;
constexpr int kDirectory = 0x10;
constexpr int kArchive = 0x20;
// Read-only, hidden, system and archive: every file, no directory.
constexpr int kAnyFile = 0x27;
}  // namespace attr

// A file's modification time packed as DOS stores it (local time, two-second resolution).
struct DosStamp {
  std::uint16_t date = 0;  // bits 15-9 year-1980, 8-5 month, 4-0 day
  std::uint16_t time = 0;  // bits 15-11 hour, 10-5 minute, 4-0 seconds/2
  friend bool operator==(const DosStamp&, const DosStamp&) = default;
};

// A file's modification time exactly as the host keeps it: to the nanosecond and in any year, where
// DosStamp holds two-second steps of the years 1980 to 2107.
struct HostTime {
  std::int64_t seconds = 0;  // since 1970-01-01 00:00 UTC
  std::int64_t nanoseconds = 0;
  int localYear = 1970;  // the year of the local date; not used to set a time
  friend bool operator==(const HostTime&, const HostTime&) = default;
};

enum class OpenMode {
  kInput,   // existing file, read only
  kOutput,  // created, or emptied when it exists
  kAppend,  // created when absent, writes go to the end
  kBinary,  // read and write, created when absent
};

// An open file. Every failure raises DosError.
class DosFile {
 public:
  virtual ~DosFile() = default;
  // Reads up to buffer.size() bytes at the current position; returns how many were read (0 at the
  // end).
  virtual std::size_t read(std::span<char> buffer) = 0;
  virtual void write(std::string_view bytes) = 0;
  // Moves the position for the next read or write.
  virtual void seek(std::uint64_t position) = 0;
  virtual std::uint64_t length() = 0;
  // Flushes and releases the file; further calls do nothing. The destructor closes too.
  virtual void close() = 0;
};

// An existing file held for replacing it whole: while this object lives, no other holder of the
// same kind can have the file. The file is read as it stands and its new content is written to a
// copy beside it (beside the file a symbolic link points to, so that the link stays a link); commit
// puts the copy in its place in one step. Dropped without a commit, it removes the copy and leaves
// the file as it was. Every failure raises DosError.
class FileReplacement {
 public:
  virtual ~FileReplacement() = default;
  // The file's bytes, from the first, up to the length it had when it was held: what another
  // writer appends meanwhile is left to commit.
  virtual DosFile& original() = 0;
  // Creates the copy, empty (an old file of its name goes), for the new content. Called once.
  virtual DosFile& createCopy() = 0;
  // The copy's name for reports: the file's path followed by ".$$$".
  virtual const std::string& copyPath() const = 0;
  // Puts the copy, written to the disk, in the file's place, with the file's permissions and (where
  // that may be set) its owner, and writes the folder to the disk. What another writer appended to
  // the file meanwhile goes after the copy's content. Returns false, with nothing put in place,
  // when the file was changed otherwise or replaced since it was opened here: the caller reads it
  // again.
  virtual bool commit() = 0;
};

// An exclusive lock on a file or directory, held until the object goes; the operating system
// releases it when the process ends, however it ends, so a killed run never blocks the next.
class PathLock {
 public:
  virtual ~PathLock() = default;
};

// The DOS file and directory services, on DOS paths ("C:\UPLOAD\TEST.ZIP", "..", "QUILLET", "\").
// A path without a drive letter is on the current drive; one without a leading backslash is
// relative to that drive's current directory. Every failing operation raises DosError with the
// number the user will see.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Names (upper case, no directory) of the entries that match `spec` under the DOS wildcard rules
  // and the attribute mask, sorted by name. Never raises: a bad path matches nothing.
  virtual std::vector<std::string> find(std::string_view spec, int attributeMask) = 0;

  // The host paths of the files that `find` leaves out of the same spec because their host names
  // are no valid 8.3 names (long names, blanks, other characters), sorted; a name matches the
  // pattern as its first eight and three characters would. Never raises.
  virtual std::vector<std::string> filesWithoutDosName(std::string_view spec) = 0;

  // The current drive's letter ('A' to 'Z').
  virtual char currentDrive() = 0;
  // Makes a drive current, as DOS select-disk: a drive that does not exist leaves the current one.
  virtual void selectDrive(char letter) = 0;
  // The current directory of a drive as DOS gives it: no drive, no leading or final backslash,
  // empty at the root. Drive 0 is the current drive.
  virtual std::string currentDirectory(char drive = 0) = 0;
  virtual void changeDirectory(std::string_view path) = 0;
  virtual void makeDirectory(std::string_view path) = 0;
  virtual void removeDirectory(std::string_view path) = 0;

  virtual std::unique_ptr<DosFile> open(std::string_view path, OpenMode mode) = 0;
  // DOS rename: the destination must not exist (58), and both must be on one host file system (74).
  virtual void rename(std::string_view from, std::string_view to) = 0;
  // Holds the existing file `path` for replacing it. The copy is the file's name followed by
  // ".$$$", beside the file (beside the file a link points to, under that file's name), so that
  // files of one folder never share a copy. The hold waits at most `waitLimit` for another holder
  // to let go, then fails with "Path/File access error", as it does for a file that may not be
  // written (read-only, or no write permission).
  virtual std::unique_ptr<FileReplacement> openForReplacement(
      std::string_view path, std::chrono::milliseconds waitLimit) = 0;
  virtual void remove(std::string_view path) = 0;

  // The stamp of a file dated before 1980 or after 2107 has its year pinned to the nearer end.
  virtual DosStamp fileStamp(std::string_view path) = 0;
  virtual void setFileStamp(std::string_view path, DosStamp stamp) = 0;
  virtual HostTime fileTime(std::string_view path) = 0;
  // Sets the time as `time` holds it in seconds and nanoseconds.
  virtual void setFileTime(std::string_view path, const HostTime& time) = 0;

  // The host path that a DOS path stands for, for handing paths to child processes.
  virtual std::string hostPath(std::string_view path) = 0;
  // The DOS path that stands for an absolute host path ("C:\UPLOAD\*.*"), upper case; nothing
  // when no drive holds it. For telling the operator how to write a host path.
  virtual std::optional<std::string> dosPathOf(std::string_view hostPath) = 0;

  // Takes the exclusive lock on the file or directory `path` without waiting. Nothing when another
  // process holds it, and nothing when `path` names nothing (any more: the holder may have removed
  // or replaced it before it let go), so that the caller looks again. A lock taken is on what
  // `path` names at that moment. Raises DosError when `path` cannot be opened (access denied).
  virtual std::unique_ptr<PathLock> tryLock(std::string_view path) = 0;
};

}  // namespace quillet
