#pragma once

#include <ostream>
#include <span>
#include <string>

#include "CommandLine.h"

namespace dosarc {

// Carries out one command: a listing goes to `listing`, an extracted member into the current
// directory, an added file into the archive. Throws DosarcError on any failure.
void runCommand(const Command& command, std::ostream& listing);

// The whole program: runs `arguments` (the program name excluded) and returns the exit status,
// with a one-line message on `errors` when it fails.
int runDosarc(std::span<const std::string> arguments, std::ostream& listing, std::ostream& errors);

}  // namespace dosarc
