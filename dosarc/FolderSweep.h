#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <unordered_set>

namespace dosarc {

// Clears away the copies that killed adds left beside archives (see ReplacementFile), for a
// server: the first command that names an archive in a folder has that folder cleared, so that
// the next run finds nothing left of an earlier one, and an upload folder of many thousand files
// is read once per server rather than once per command.
class FolderSweep {
 public:
  // Clears the folder of the archive that the command line `arguments` (NAME ARGUMENTS..., run in
  // `directory`) names, unless that folder was cleared before. A command line that names no
  // archive clears nothing; it fails on its own.
  void clearFolderOf(const std::filesystem::path& directory,
                     std::span<const std::string> arguments);

 private:
  std::unordered_set<std::string> cleared_;
};

// The same for a one-shot dosarc, which has no server to remember folders: clears the folder of
// the archive when the command line `arguments` (run in the current directory) is an add, the one
// command that writes beside archives. Lists, extracts and command lines that name no archive
// read no folder.
void clearFolderBeforeAdd(std::span<const std::string> arguments);

}  // namespace dosarc
