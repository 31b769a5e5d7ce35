/*
 * DOS-style helpers over FileSystem: an existence test by directory search, the current path with
 * a trailing NUL, and removal of that NUL.
 */
#include "dos/Exists.h"

namespace quillet::dos {

bool EXISTS(FileSystem& fs, std::string_view name, int attribute) {
  return !fs.find(name, attribute).empty();
}

std::string CURPATH(FileSystem& fs) {
  std::string path(1, fs.currentDrive());
  path += ":\\";
  path += fs.currentDirectory();
  path.push_back('\0');
  return path;
}

std::string withoutNul(std::string_view path) {
  if (!path.empty() && path.back() == '\0') {
    path.remove_suffix(1);
  }
  return std::string(path);
}

}  // namespace quillet::dos
