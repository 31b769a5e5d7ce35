// The edge of the program: builds the real platform and runs Quillet on it.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/Clock.h"
#include "platform/DriveMap.h"
#include "platform/Environment.h"
#include "platform/HostCommandInterpreter.h"
#include "platform/HostFileSystem.h"
#include "platform/Keyboard.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "run/Program.h"
#include "state/RunContext.h"

namespace {

// The host path of the running program itself, not of a link to it such as QUILLET.EXE: dosarc
// lies beside the real file.
std::string programPath(const char* invokedAs) {
  std::error_code unknown;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", unknown);
  return unknown ? std::string(invokedAs) : self.string();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quillet;
  std::optional<DriveMap> drives;
  std::chrono::seconds archiverLimit{};
  try {
    drives = DriveMap::fromEnvironment();
    archiverLimit = archiverTimeLimit(std::getenv("QUILLET_ARCHIVER_TIMEOUT"));
  } catch (const std::invalid_argument& error) {
    std::cerr << error.what() << '\n';
    return 0;
  }
  std::error_code noDirectory;
  const auto start = std::filesystem::current_path(noDirectory);
  HostFileSystem fs(*drives, noDirectory ? std::string() : start.string());
  const auto screen = makeConsoleScreen();
  ConsoleKeyboard keyboard;
  SystemClock clock;
  HostEnvironment environment(argc, argv, *drives);
  HostCommandInterpreter shell(fs, findDosarc(programPath(argv[0])), archiverLimit);
  Platform platform{fs, *screen, keyboard, clock, environment, shell};
  RunContext run(platform);
  return runQuillet(run);
}
