#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "Archivers.h"

namespace dosarc {

// One archiver command line, as quillet sends it: NAME, its operation and switches, the
// archive, and for extract the member name, for add the file.
struct Command {
  const Archiver* archiver = nullptr;
  Operation operation = Operation::List;
  std::filesystem::path archive;
  std::string operand;
};

// Reads `arguments` (the program name excluded). Throws DosarcError for an unknown archiver,
// operation or switch, or a wrong number of names.
Command parseCommand(std::span<const std::string> arguments);

}  // namespace dosarc
