/*
 * Owns a new temporary directory for the lifetime of the object. The constructor creates it with
 * mkdtemp under the system temporary directory. subdirectory and writeFile create entries inside
 * it, and the destructor removes the whole tree.
 */
#include "PrivateTempDir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "DosarcError.h"
#include "FileAccess.h"

namespace dosarc {

PrivateTempDir::PrivateTempDir() {
  std::error_code error;
  // Uses the error_code overload and falls back to "/tmp" when the temporary directory cannot be
  // found.
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) {
    base = "/tmp";
  }
  std::string pattern = (base / "dosarc-XXXXXX").string();
  // mkdtemp replaces the six X characters in place and creates the directory with mode 0700.
  // pattern then holds the actual name.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw DosarcError(std::string("cannot create a temporary directory: ") + std::strerror(errno));
  }
  path_ = pattern;
}

PrivateTempDir::~PrivateTempDir() {
  std::error_code ignored;
  // Errors are ignored so the destructor never throws, which can leave part of the tree behind.
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path PrivateTempDir::subdirectory(std::string_view name) const {
  const std::filesystem::path directory = path_ / name;
  // mkdir fails when the name already exists, and the 0700 mode is further limited by the umask.
  if (::mkdir(directory.c_str(), 0700) != 0) {
    throw DosarcError(std::string("cannot create a temporary directory: ") + std::strerror(errno));
  }
  return directory;
}

std::filesystem::path PrivateTempDir::writeFile(const std::filesystem::path& relative,
                                                std::string_view data, std::time_t mtime) const {
  const std::filesystem::path file = path_ / relative;
  // Creates the file through writeNewFile with mode 0600 and the given mtime.
  writeNewFile(file, data, mtime, 0600);
  return file;
}

}  // namespace dosarc
