/*
 * Replaces a regular file's content through a temporary file that mkstemp creates in the same
 * directory, so that rename swaps the two within one filesystem. The old file's permission bits
 * are read first and applied to the new file. The new file is synced and closed before the rename.
 * Any failure after the temporary file exists unlinks it and rethrows.
 */
#include "AtomicReplace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Descriptor.h"
#include "DosarcError.h"
#include "FileAccess.h"

namespace dosarc {
namespace {

std::string failure(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

mode_t permissionsOf(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    throw DosarcError(failure("cannot examine", path));
  }
  if (!S_ISREG(status.st_mode)) {
    throw DosarcError(path.string() + " is not a regular file");
  }
  // Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
  return status.st_mode & 07777;
}

std::filesystem::path directoryOf(const std::filesystem::path& path) {
  const std::filesystem::path parent = path.parent_path();
  // A bare file name has an empty parent, so '.' keeps the temporary file in the working
  // directory.
  return parent.empty() ? std::filesystem::path(".") : parent;
}

}  // namespace

void replaceFileAtomically(const std::filesystem::path& path, std::string_view data) {
  const mode_t permissions = permissionsOf(path);
  std::string temporary = (directoryOf(path) / ".dosarc-XXXXXX").string();
  // mkstemp rewrites the X's in temporary in place, and that path is later used by rename and
  // unlink.
  Descriptor fd(::mkstemp(temporary.data()));
  if (!fd.valid()) {
    throw DosarcError(failure("cannot create a temporary file beside", path));
  }
  try {
    writeAll(fd.get(), data);
    if (::fchmod(fd.get(), permissions) != 0 || ::fsync(fd.get()) != 0) {
      throw DosarcError(failure("cannot finish the new", path));
    }
    // Closed before the rename, so no descriptor to the temporary file stays open once it takes
    // the old name.
    fd.reset();
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
      throw DosarcError(failure("cannot replace", path));
    }
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
}

}  // namespace dosarc
