/*
 * Builds the DOS view of the host's command line and PATH, and reads settings given in whole
 * seconds. Each PATH entry is canonicalised, located through the drive map and written as
 * "X:\DIR\SUB". An entry is kept only when every one of its upper-cased components is a valid 8.3
 * name.
 */
#include "platform/Environment.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/DosPath.h"
#include "platform/DriveMap.h"

namespace quillet {

std::string joinArguments(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    // argv[0] is not part of the tail, so an argc of 1 gives an empty string.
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
    // Empty entries and relative ones are dropped before any lookup.
    if (entry.empty() || entry.front() != '/') {
      continue;
    }
    std::error_code error;
    // weakly_canonical resolves links in the existing part of the entry; on an error the entry is
    // looked up as written.
    const auto canonical = std::filesystem::weakly_canonical(entry, error);
    const auto location = drives.locate(error ? entry : canonical.string());
    if (!location) {
      continue;
    }
    std::string dos = std::string(1, location->drive) + ":\\";
    bool representable = true;
    for (std::size_t i = 0; i < location->components.size(); ++i) {
      const std::string component = upperAscii(location->components[i]);
      // One bad component, such as "LONG NAME" with its blank, drops the whole entry.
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
  // An unset PATH gives no PATH string at all; a set PATH whose entries are all dropped still
  // gives "PATH=".
  if (path != nullptr) {
    strings_.push_back("PATH=" + dosSearchPath(path, drives));
  }
}

std::chrono::seconds secondsSetting(std::string_view name, const char* value,
                                    std::chrono::seconds fallback, std::chrono::seconds least,
                                    std::chrono::seconds most) {
  // The fallback is returned as given, without the check against least and most.
  if (value == nullptr || *value == '\0') {
    return fallback;
  }
  const std::string_view text = value;
  long seconds = -1;
  // from_chars takes no blanks and no '+'. For "30s" it stops before the 's', and the end check
  // refuses it. A value too large for long comes back as an error. Both bounds are inclusive.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error != std::errc() || end != text.data() + text.size() || seconds < least.count() ||
      seconds > most.count()) {
    throw std::invalid_argument(
        std::string(name) + ": '" + std::string(text) + "' is not a number of seconds from " +
        std::to_string(least.count()) + " to " + std::to_string(most.count()));
  }
  return std::chrono::seconds(seconds);
}

}  // namespace quillet
