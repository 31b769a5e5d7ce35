#include "diag/HostHints.h"

#include "platform/DosError.h"
#include "platform/DosPath.h"
#include "state/RunContext.h"

namespace quillet {

std::vector<std::string> whereOnTheHost(RunContext& run, const std::string& dosPath) {
  std::vector<std::string> lines;
  try {
    lines.push_back(dosPath + " is " + run.fs().hostPath(dosPath) + " on the host.");
  } catch (const DosError& error) {
    // A name no host path can hold ("/") has none; a drive that is not mapped says so.
    const char drive = splitDosPath(dosPath).drive;
    if (error.number() == dos_error::kPathNotFound && drive != 0) {
      lines.push_back(std::string("Drive ") + drive + ": is not mapped to a host directory.");
    }
  }
  if (!run.settings.drivesMapped) {
    lines.emplace_back("QUILLET_DRIVES is not set, so drive C: is the host root /.");
  }
  return lines;
}

void showHints(RunContext& run, const std::vector<std::string>& lines) {
  for (const auto& line : lines) {
    run.screen().hint(line);
  }
}

}  // namespace quillet
