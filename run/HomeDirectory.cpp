#include "run/HomeDirectory.h"

#include <optional>
#include <string_view>
#include <vector>

#include "dos/Exists.h"
#include "dos/TextLines.h"
#include "run/StopNow.h"
#include "state/CurrentFile.h"
#include "state/RunContext.h"

namespace quillet {

namespace {

constexpr std::string_view kProgramFile = "QUILLET.EXE";

std::string withFinalBackslash(std::string directory) {
  if (directory.empty() || directory.back() != '\\') {
    directory.push_back('\\');
  }
  return directory;
}

bool holdsProgram(RunContext& run, const std::string& place) {
  return existsNamed(run, place + std::string(kProgramFile));
}

std::optional<std::string> searchPathValue(const std::vector<std::string>& strings) {
  for (const auto& entry : strings) {
    if (entry.starts_with("PATH=")) {
      return entry.substr(5);
    }
  }
  return std::nullopt;
}

std::optional<std::string> searchPath(RunContext& run) {
  const auto value = searchPathValue(run.platform.environment.strings());
  if (!value) {
    return std::nullopt;
  }
  const std::string pieces = *value + ";";
  std::size_t start = 0;
  for (auto end = pieces.find(';'); end != std::string::npos; end = pieces.find(';', start)) {
    const std::string place = withFinalBackslash(pieces.substr(start, end - start));
    start = end + 1;
    if (holdsProgram(run, place)) {
      return place;
    }
  }
  return std::nullopt;
}

[[noreturn]] void reportNoHome(RunContext& run) {
  constexpr std::string_view kLines[] = {"Program error... Unable to locate QUILLET.EXE",
                                         "Program must be within your path or current directory"};
  run.screen().newLine();
  for (const auto line : kLines) {
    run.screen().writeLine(line);
  }
  auto report = openNamed(run, "QUILLET.ERR", OpenMode::kOutput);
  for (const auto line : kLines) {
    dos::writeLine(*report, line);
  }
  report->close();
  stopNow();
}

}  // namespace

std::string LocateHome(RunContext& run, const std::string& startDirectory) {
  run.traceLine("Checking for path for QUILLET.EXE");
  if (holdsProgram(run, "")) {
    return withFinalBackslash(dos::withoutNul(startDirectory));
  }
  if (auto found = searchPath(run)) {
    return *found;
  }
  reportNoHome(run);
}

}  // namespace quillet
