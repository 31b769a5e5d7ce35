#pragma once

#include <ctime>
#include <filesystem>
#include <string_view>

namespace dosarc {

// A fresh directory only this process can enter, removed with everything in it when the object
// goes out of scope. Archivers run in one, so whatever they write stays inside.
class PrivateTempDir {
 public:
  PrivateTempDir();
  PrivateTempDir(const PrivateTempDir&) = delete;
  PrivateTempDir& operator=(const PrivateTempDir&) = delete;
  ~PrivateTempDir();

  const std::filesystem::path& path() const { return path_; }

  // Creates the subdirectory `name` and returns its path.
  std::filesystem::path subdirectory(std::string_view name) const;

  // Creates the new file `relative` with `data`, dated `mtime`, and returns its path.
  std::filesystem::path writeFile(const std::filesystem::path& relative, std::string_view data,
                                  std::time_t mtime = 0) const;

 private:
  std::filesystem::path path_;
};

}  // namespace dosarc
