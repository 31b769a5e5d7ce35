/*
 * Checks the two path arguments before processing. It sets the archive directory from the
 * specification and requires that it exists as a directory, then requires that the DIR file
 * exists. For either failure it refuses the run with two messages plus hints built from the
 * argument as it reached the program.
 */
#include "run/PathCheck.h"

#include <string>

#include "dos/Exists.h"
#include "platform/DosPath.h"
#include "run/CommandLine.h"
#include "run/PathHints.h"
#include "run/StopNow.h"
#include "state/RunContext.h"

namespace quillet {

namespace {

// Drops archiveDir's last character, its final backslash, before checking for a directory;
// "C:\\UPLOAD\\" is looked up as "C:\\UPLOAD". An empty directory part counts as missing.
bool archiveDirectoryExists(RunContext& run) {
  const std::string& directory = run.options.archiveDir;
  return !directory.empty() &&
         dos::EXISTS(run.fs(), directory.substr(0, directory.size() - 1), attr::kDirectory);
}

// The two path arguments with their letters as typed: the run reads them in upper case, but the
// operator must see what reached the program.
PathTokens receivedPaths(RunContext& run) {
  const std::string received = receivedCommandLine(run.platform.environment.commandTail());
  // When the command line cannot be split into the two paths, empty tokens are used, so the hint
  // shows the argument as "".
  return splitPaths(trimmedCommandLine(received)).value_or(PathTokens{});
}

}  // namespace

void validatePaths(RunContext& run) {
  RunOptions& options = run.options;
  run.traceLine("Getting the path of the archive");
  options.archiveDir = directoryPart(options.archiveSpec);
  if (!archiveDirectoryExists(run)) {
    const std::string& directory = options.archiveDir;
    // The same trimmed path the existence check used; an empty directory stays empty instead of
    // underflowing.
    const std::string looked = directory.substr(0, directory.empty() ? 0 : directory.size() - 1);
    refuseRun(run.screen(),
              {"DOS Directory " + options.archiveDir + " doesn't exist!",
               "Use full DOS path to archive(s) (i.e.  C:\\UPLOAD\\*.*)"},
              RunEnd::kRefused,
              refusedPathHints(run, "archive", receivedPaths(run).archiveSpec, looked));
  }
  run.traceLine("Getting the path of the DIR file");
  // Any file attribute is accepted, so the DIR file only has to exist.
  if (!dos::EXISTS(run.fs(), options.dirFile, attr::kAnyFile)) {
    refuseRun(run.screen(),
              {"PCBoard directory " + options.dirFile + " doesn't exist!",
               "Use the full DOS path to the DIR file (i.e.  C:\\PCB\\MAIN\\UPLOAD)"},
              RunEnd::kRefused,
              refusedPathHints(run, "DIR file", receivedPaths(run).dirFile, options.dirFile));
  }
}

}  // namespace quillet
