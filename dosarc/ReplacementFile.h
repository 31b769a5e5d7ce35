#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "Descriptor.h"

namespace dosarc {

// The new version of a file, written beside it under a temporary name (".dosarc-XXXXXX") and put
// in its place in one step. The original stays open for reading while the copy is written.
//
// The copy carries an exclusive lock (flock) for as long as its writer lives; the kernel drops it
// when the writer ends, however it ends. A copy without the lock is the leftover of a dosarc that
// was killed, and removeAbandonedCopies removes it (see FolderSweep for when dosarc calls it). The
// folder's own lock (shared while a copy is created and locked, exclusive while leftovers are
// removed) closes the moment between the creation of a copy and its lock.
class ReplacementFile {
 public:
  // Opens `original` (a regular file) and creates the locked, empty copy beside it. Reads nothing
  // else of the folder. Throws DosarcError when it cannot.
  explicit ReplacementFile(const std::filesystem::path& original);
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  // Removes the copy unless it was committed.
  ~ReplacementFile();

  int originalFd() const { return original_.get(); }
  std::uint64_t originalSize() const { return static_cast<std::uint64_t>(status_.st_size); }

  int fd() const { return copy_.get(); }
  const std::filesystem::path& path() const { return copyPath_; }

  // Appends `data` to the copy.
  void append(std::string_view data);

  // Gives the copy the original's permissions, owner (where this process may) and dates, syncs it
  // to disk and renames it over the original: the commit point. Nothing after the rename can
  // fail, so a crash or a kill at any moment leaves the old file or the new one, whole.
  void commit();

 private:
  std::filesystem::path originalPath_;
  Descriptor original_;
  struct stat status_ {};
  Descriptor folder_;
  Descriptor copy_;
  std::filesystem::path copyPath_;
  bool committed_ = false;
};

// Whether `name` has the form of a copy's name, ".dosarc-" and six letters or digits.
bool isReplacementCopyName(std::string_view name);

// Removes from `folder` the copies that no live writer holds. Leaves everything when another
// writer is creating a copy there just now, or when the folder cannot be read.
void removeAbandonedCopies(const std::filesystem::path& folder);

}  // namespace dosarc
