#include "FolderSweep.h"

#include "CommandLine.h"
#include "DosarcError.h"
#include "ReplacementFile.h"

namespace dosarc {

void FolderSweep::clearFolderOf(const std::filesystem::path& directory,
                                std::span<const std::string> arguments) {
  std::filesystem::path archive;
  try {
    archive = parseCommand(arguments).archive;
  } catch (const DosarcError&) {
    return;
  }
  const std::filesystem::path folder = (directory / archive).lexically_normal().parent_path();
  if (cleared_.insert(folder.string()).second) {
    removeAbandonedCopies(folder);
  }
}

}  // namespace dosarc
