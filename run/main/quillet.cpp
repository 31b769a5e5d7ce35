// The edge of the program: builds the real platform and runs Quillet on it.
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "platform/Clock.h"
#include "platform/CommandInterpreter.h"
#include "platform/DriveMap.h"
#include "platform/Environment.h"
#include "platform/HostFileSystem.h"
#include "platform/Keyboard.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "run/Program.h"
#include "run/RunContext.h"

int main(int argc, char** argv) {
  using namespace quillet;
  std::optional<DriveMap> drives;
  try {
    drives = DriveMap::fromEnvironment();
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
  // TODO: HostCommandInterpreter(fs, findDosarc(...)) once it is on main; until then archivers
  // are not run.
  RecordingInterpreter shell;
  Platform platform{fs, *screen, keyboard, clock, environment, shell};
  RunContext run(platform);
  return runQuillet(run);
}
