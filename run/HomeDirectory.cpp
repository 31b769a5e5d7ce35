/*
 * Finds the directory holding QUILLET.EXE. It checks the current directory first, then each PATH
 * directory in order, returning the first place found with a final backslash. When the program is
 * in none of them, it writes two lines to the screen and to QUILLET.ERR in the current directory.
 * It then prints hints on where it looked, the host paths and a link command, and stops the run
 * through StopNow.
 */
#include "run/HomeDirectory.h"

#include <optional>
#include <string_view>
#include <vector>

#include "dos/Exists.h"
#include "dos/TextLines.h"
#include "platform/DosError.h"
#include "run/StopNow.h"
#include "state/CurrentFile.h"
#include "state/RunContext.h"

namespace quillet {

namespace {

constexpr std::string_view kProgramFile = "QUILLET.EXE";

// An empty piece becomes "\\", the root of the current drive. "C:\\BIN" gains a backslash, and
// "C:\\" is left unchanged, so roots are never doubled.
std::string withFinalBackslash(std::string directory) {
  if (directory.empty() || directory.back() != '\\') {
    directory.push_back('\\');
  }
  return directory;
}

// With place "" the bare name is tested, which means the current directory.
bool holdsProgram(RunContext& run, const std::string& place) {
  return existsNamed(run, place + std::string(kProgramFile));
}

// Only the first string starting exactly with "PATH=" counts, matched case-sensitively. Later PATH
// strings are ignored; substr(5) drops the "PATH=" prefix.
std::optional<std::string> searchPathValue(const std::vector<std::string>& strings) {
  for (const auto& entry : strings) {
    if (entry.starts_with("PATH=")) {
      return entry.substr(5);
    }
  }
  return std::nullopt;
}

// The PATH's directories in their order, each with a final backslash ("\\" for an empty piece).
std::vector<std::string> searchPathPlaces(RunContext& run) {
  std::vector<std::string> places;
  const auto value = searchPathValue(run.platform.environment.strings());
  if (!value) {
    return places;
  }
  const std::string pieces = *value + ";";
  std::size_t start = 0;
  for (auto end = pieces.find(';'); end != std::string::npos; end = pieces.find(';', start)) {
    places.push_back(withFinalBackslash(pieces.substr(start, end - start)));
    start = end + 1;
  }
  return places;
}

std::optional<std::string> searchPath(RunContext& run) {
  for (const auto& place : searchPathPlaces(run)) {
    if (holdsProgram(run, place)) {
      return place;
    }
  }
  return std::nullopt;
}

// The host path of a DOS directory, or what stands in its way.
std::string hostPlace(RunContext& run, const std::string& dosDirectory) {
  // A drive that does not exist makes hostPath throw DosError. The hint then shows that text in
  // place of a host path.
  try {
    return run.fs().hostPath(dosDirectory);
  } catch (const DosError&) {
    return "no such drive";
  }
}

// Where the program looked, by DOS and host path, and the link that makes the start directory
// the home directory.
void hintWhereLooked(RunContext& run, const std::string& startDirectory) {
  const std::string current = withFinalBackslash(dos::withoutNul(startDirectory));
  run.screen().hint(
      "QUILLET.EXE was looked for in the current directory and the PATH directories:");
  run.screen().hint("  " + current + "  (" + hostPlace(run, current) + ")");
  for (const auto& place : searchPathPlaces(run)) {
    run.screen().hint("  " + place + "  (" + hostPlace(run, place) + ")");
  }
  if (run.settings.drivesMapped) {
    run.screen().hint("PATH directories outside the drives of QUILLET_DRIVES are not searched.");
  }
  // When no program path is configured, the link command names a fixed default path.
  const std::string program =
      run.settings.programPath.empty() ? "/usr/bin/quillet" : run.settings.programPath;
  std::string home = hostPlace(run, current);
  // The trailing slash makes the link name a file inside the host directory.
  if (!home.ends_with('/')) {
    home += '/';
  }
  run.screen().hint("To make the current directory Quillet's home: ln -s " + program + " " + home +
                    std::string(kProgramFile));
}

[[noreturn]] void reportNoHome(RunContext& run, const std::string& startDirectory) {
  constexpr std::string_view kLines[] = {"Program error... Unable to locate QUILLET.EXE",
                                         "Program must be within your path or current directory"};
  run.screen().newLine();
  for (const auto line : kLines) {
    run.screen().writeLine(line);
  }
  // The name has no directory, so the report is written in whatever directory is current when it
  // is opened.
  auto report = openNamed(run, "QUILLET.ERR", OpenMode::kOutput);
  for (const auto line : kLines) {
    dos::writeLine(*report, line);
  }
  report->close();
  hintWhereLooked(run, startDirectory);
  // Stops with the error-report end after the screen lines, the file and the hints, in that order.
  stopNow(RunEnd::kErrorReport);
}

}  // namespace

std::string LocateHome(RunContext& run, const std::string& startDirectory) {
  run.traceLine("Checking for path for QUILLET.EXE");
  // The start directory wins even when a PATH directory also holds the program.
  if (holdsProgram(run, "")) {
    return withFinalBackslash(dos::withoutNul(startDirectory));
  }
  if (auto found = searchPath(run)) {
    return *found;
  }
  // reportNoHome never returns, so the function needs no return after it.
  reportNoHome(run, startDirectory);
}

}  // namespace quillet
