#include "platform/Environment.h"

#include <cstdlib>
#include <filesystem>

#include "platform/DosPath.h"
#include "platform/DriveMap.h"

namespace quillet {

std::string joinArguments(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) {
      tail += ' ';
    }
    tail += argv[i];
  }
  return tail;
}

std::string dosSearchPath(const std::string& hostPath, const DriveMap& drives) {
  std::string joined;
  std::size_t start = 0;
  while (start <= hostPath.size()) {
    const auto end = std::min(hostPath.find(':', start), hostPath.size());
    const std::string entry = hostPath.substr(start, end - start);
    start = end + 1;
    if (entry.empty() || entry.front() != '/') {
      continue;
    }
    std::error_code error;
    const auto canonical = std::filesystem::weakly_canonical(entry, error);
    const auto location = drives.locate(error ? entry : canonical.string());
    if (!location) {
      continue;
    }
    std::string dos = std::string(1, location->drive) + ":\\";
    bool representable = true;
    for (std::size_t i = 0; i < location->components.size(); ++i) {
      const std::string component = upperAscii(location->components[i]);
      representable = representable && isValidDosName(component);
      dos += (i == 0 ? "" : "\\") + component;
    }
    if (!representable) {
      continue;
    }
    joined += (joined.empty() ? "" : ";") + dos;
  }
  return joined;
}

HostEnvironment::HostEnvironment(int argc, const char* const* argv, const DriveMap& drives)
    : tail_(joinArguments(argc, argv)) {
  const char* path = std::getenv("PATH");
  if (path != nullptr) {
    strings_.push_back("PATH=" + dosSearchPath(path, drives));
  }
}

}  // namespace quillet
