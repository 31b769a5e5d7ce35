/*
 * Maps DOS path components to host names without regard to case. HostNameIndex keeps each
 * directory's sorted names keyed by their upper-case form. match tries the exact name first, then
 * a kept listing, and only then rereads the directory; list always runs before the listing is
 * looked up with at.
 */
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
  // Sorting decides which name wins a clash of case in list: "README" sorts before "readme", so
  // try_emplace keeps "README".
  std::sort(names.begin(), names.end());
  return names;
}

std::string joinHost(const std::string& root, const std::string& name) {
  // Avoids a double slash under the root: "/" and "A" give "/A", "up" and "A" give "up/A".
  return root == "/" ? "/" + name : root + "/" + name;
}

std::optional<std::string> HostNameIndex::match(const std::string& directory,
                                                const std::string& component) {
  if (hostKindOf(joinHost(directory, component)) != HostKind::kMissing) {
    return component;
  }
  const auto kept = listings_.find(directory);
  if (kept != listings_.end()) {
    const auto name = lookUp(kept->second, component);
    // A kept name is checked on disk again, since it may have gone since the listing was read.
    if (name && hostKindOf(joinHost(directory, *name)) != HostKind::kMissing) {
      return name;
    }
  }
  list(directory);
  return lookUp(listings_.at(directory), component);
}

const std::vector<std::string>& HostNameIndex::list(const std::string& directory) {
  // Past the bound all listings are dropped at once; rereading a directory already kept does not
  // count against it.
  if (listings_.size() >= kMostListings && listings_.count(directory) == 0) {
    listings_.clear();
  }
  Listing& listing = listings_[directory];
  listing.names = hostEntries(directory);
  listing.byUpperName.clear();
  for (const auto& name : listing.names) {
    listing.byUpperName.try_emplace(upperAscii(name), name);
  }
  return listing.names;
}

const std::vector<std::string>& HostNameIndex::kept(const std::string& directory) {
  const auto listing = listings_.find(directory);
  return listing != listings_.end() ? listing->second.names : list(directory);
}

std::optional<std::string> HostNameIndex::lookUp(const Listing& listing,
                                                 const std::string& component) const {
  const auto found = listing.byUpperName.find(upperAscii(component));
  if (found == listing.byUpperName.end()) {
    return std::nullopt;
  }
  return found->second;
}

}  // namespace quillet
