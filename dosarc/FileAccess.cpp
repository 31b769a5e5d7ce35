/*
 * Reads whole regular files into memory and creates new files from memory, working directly on
 * POSIX descriptors. readRegularFile opens the file and uses fstat on that same descriptor to
 * check that it is a regular file of at most kLargestFile bytes. It then reads until the size
 * fstat reported has arrived. The public readers differ only in whether a final link is refused.
 * Writing opens with O_EXCL and O_NOFOLLOW, so an existing name or a link fails the open, and any
 * later failure unlinks the new file.
 */
#include "FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Descriptor.h"
#include "DosarcError.h"
#include "MemberName.h"

namespace dosarc {
namespace {

// No DOS archive format keeps more than 4 GiB in one member or one archive.
constexpr off_t kLargestFile = 0xFFFFFFFFLL;

std::string systemError(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

struct OpenedFile {
  std::string data;
  struct stat status {};
};

OpenedFile readRegularFile(const std::filesystem::path& path, int extraFlags) {
  // O_CLOEXEC closes the descriptor in any program started by exec while it is open.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | extraFlags));
  if (fd.get() < 0) {
    throw DosarcError(systemError("cannot open " + path.string()));
  }
  OpenedFile file;
  // Examining the opened descriptor rather than the path means the file checked is the file read,
  // even if the name is changed in between.
  if (::fstat(fd.get(), &file.status) != 0) {
    throw DosarcError(systemError("cannot examine " + path.string()));
  }
  if (!S_ISREG(file.status.st_mode)) {
    throw DosarcError(path.string() + " is not a regular file");
  }
  if (file.status.st_size > kLargestFile) {
    throw DosarcError(path.string() + " is too large");
  }
  file.data.resize(static_cast<std::size_t>(file.status.st_size));
  std::size_t done = 0;
  while (done < file.data.size()) {
    const ssize_t got = ::read(fd.get(), file.data.data() + done, file.data.size() - done);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    // A return of zero before the size from fstat is reached, as when the file shrank meanwhile,
    // is treated as a read failure too.
    if (got <= 0) {
      throw DosarcError(systemError("cannot read " + path.string()));
    }
    done += static_cast<std::size_t>(got);
  }
  return file;
}

}  // namespace

std::string readArchiveBytes(const std::filesystem::path& path) {
  return readRegularFile(path, 0).data;
}

std::string readRegularFileNoFollow(const std::filesystem::path& path) {
  return readRegularFile(path, O_NOFOLLOW).data;
}

AddedFile readAddedFile(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  requireBareName(name);
  OpenedFile file = readRegularFile(path, O_NOFOLLOW);
  return AddedFile{name, std::move(file.data), file.status.st_mtime};
}

void writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      throw DosarcError(systemError("write failed"));
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
}

void writeNewFile(const std::filesystem::path& path, std::string_view data, std::time_t mtime,
                  mode_t mode) {
  const Descriptor fd(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
  if (!fd.valid()) {
    throw DosarcError(systemError("cannot create " + path.string()));
  }
  try {
    writeAll(fd.get(), data);
    // Access and modification times are both set to mtime, with zero nanoseconds.
    const struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    if (::futimens(fd.get(), times) != 0) {
      throw DosarcError(systemError("cannot date " + path.string()));
    }
  } catch (...) {
    ::unlink(path.c_str());
    throw;
  }
}

void createExtractedFile(const std::string& name, const ExtractedMember& member) {
  requireBareName(name);
  writeNewFile(name, member.data, member.mtime, 0666);
}

}  // namespace dosarc
