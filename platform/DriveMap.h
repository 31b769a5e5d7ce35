#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// Drive letters mapped to host directories, from QUILLET_DRIVES ("C=/srv/bbs;D=/var/tmp/quillet").
class DriveMap {
 public:
  // Parses a QUILLET_DRIVES value. Every host directory must be absolute and exist; it is kept in
  // its canonical form. Throws std::invalid_argument with a message for the user otherwise.
  static DriveMap parse(std::string_view value);
  // From the environment: QUILLET_DRIVES when set, else drive C: at the host root.
  static DriveMap fromEnvironment();

  // The host directory of a drive, or nullptr when the letter is not mapped.
  const std::string* root(char letter) const;
  std::vector<char> letters() const;

  // The drive whose host directory holds `hostPath` (longest match) and the path's components
  // below that directory.
  struct Location {
    char drive = 0;
    std::vector<std::string> components;
  };
  std::optional<Location> locate(const std::string& hostPath) const;

 private:
  std::map<char, std::string> roots_;
};

}  // namespace quillet
