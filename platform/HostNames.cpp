#include "platform/HostNames.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/DosPath.h"

namespace quillet {

HostKind hostKindOf(const std::string& host) {
  struct stat info {};
  if (::stat(host.c_str(), &info) != 0) {
    return HostKind::kMissing;
  }
  if (S_ISREG(info.st_mode)) {
    return HostKind::kFile;
  }
  if (S_ISDIR(info.st_mode)) {
    return HostKind::kDirectory;
  }
  return HostKind::kOther;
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

std::optional<std::string> matchHostName(const std::string& directory,
                                         const std::string& component) {
  if (hostKindOf(directory + "/" + component) != HostKind::kMissing) {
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

}  // namespace quillet
