#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quillet {

// Host names seen the DOS way: a DOS path component names the host entry equal to it without
// regard to letter case.

// What a host path names; a link counts as what it points to.
enum class HostKind { kMissing, kFile, kDirectory, kOther };
HostKind hostKindOf(const std::string& host);

// The names in a host directory, "." and ".." left out, sorted; none when it cannot be read.
std::vector<std::string> hostEntries(const std::string& directory);

// A name below a host directory.
std::string joinHost(const std::string& root, const std::string& name);

// Finds the host name a DOS component stands for in a host directory: the exact name when it
// exists, else the first name (in sorted order) equal to it without regard to letter case.
//
// A directory is read when a name is not there as written, and its listing is kept: a run asks
// for every file of an upload folder by name, and reading the folder for each name would cost
// time that grows with the square of its size. A kept listing is trusted only for names it holds
// and that are still there; a name it lacks reads the directory afresh.
class HostNameIndex {
 public:
  std::optional<std::string> match(const std::string& directory, const std::string& component);
  // The directory's names (as hostEntries gives them), read afresh and kept for `match`.
  const std::vector<std::string>& list(const std::string& directory);
  // The names of the directory's kept listing, read when none is kept.
  const std::vector<std::string>& kept(const std::string& directory);

 private:
  struct Listing {
    std::vector<std::string> names;
    std::unordered_map<std::string, std::string> byUpperName;  // the first of each upper name
  };
  // Listings are few (the folders of a run); this bounds them when a run resolves many more.
  static constexpr std::size_t kMostListings = 64;

  std::optional<std::string> lookUp(const Listing& listing, const std::string& component) const;
  std::unordered_map<std::string, Listing> listings_;
};

}  // namespace quillet
