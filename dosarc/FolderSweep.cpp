#include "FolderSweep.h"

#include <optional>

#include "CommandLine.h"
#include "DosarcError.h"
#include "ReplacementFile.h"

namespace dosarc {
namespace {

// The command line read, or nullopt when it is none; such a command fails on its own.
std::optional<Command> readCommand(std::span<const std::string> arguments) {
  try {
    return parseCommand(arguments);
  } catch (const DosarcError&) {
    return std::nullopt;
  }
}

}  // namespace

void FolderSweep::clearFolderOf(const std::filesystem::path& directory,
                                std::span<const std::string> arguments) {
  const std::optional<Command> command = readCommand(arguments);
  if (!command) {
    return;
  }
  const std::filesystem::path folder =
      (directory / command->archive).lexically_normal().parent_path();
  if (cleared_.insert(folder.string()).second) {
    removeAbandonedCopies(folder);
  }
}

void clearFolderBeforeAdd(std::span<const std::string> arguments) {
  const std::optional<Command> command = readCommand(arguments);
  if (command && command->operation == Operation::Add) {
    // "./" keeps a bare archive name's folder from being empty.
    removeAbandonedCopies((std::filesystem::path(".") / command->archive).parent_path());
  }
}

}  // namespace dosarc
