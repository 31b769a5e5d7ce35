/*
 * Runs the program's start in a fixed order: command line, debug trace when asked, screen, version
 * or help, home directory, paths, switches, work directory. Each early end throws StopNow through
 * stopNow or refuseRun, so no later step runs. Until setUpWorkDirectory runs, nothing exists that
 * needs cleaning up. The stage code is set before finding the home and before reading the line, so
 * an internal-error report can tell where the run stopped.
 */
#include "run/StartUp.h"

#include <string>

#include "dirfile/InfoTemplate.h"
#include "dos/Exists.h"
#include "run/Banner.h"
#include "run/CommandLine.h"
#include "run/HelpScreen.h"
#include "run/HomeDirectory.h"
#include "run/PathCheck.h"
#include "run/StopNow.h"
#include "run/Switches.h"
#include "run/WorkDirectory.h"
#include "state/RunContext.h"

namespace quillet {

namespace {

bool asks(const RunContext& run, std::string_view switchText) {
  // A switch counts wherever its text appears in the upper-cased raw line, even inside a path.
  return run.rawCommandLine.find(switchText) != std::string::npos;
}

void openTraceWhenAsked(RunContext& run) {
  if (!asks(run, "/DEBUG")) {
    return;
  }
  const LocalTime now = run.platform.clock.now();
  run.nameFile("QUILLET.DBG");
  run.trace.open(run.fs(), "QUILLET.DBG",
                 stampDate(now) + " - " + stampTime(now) +
                     " - Opened debug file with command line" + run.rawCommandLine);
}

// "--help" and "--version" as a Linux user types them, each the whole command line. They need no
// home directory, so they answer wherever the program is started.
bool asksAlone(const RunContext& run, std::string_view option) {
  return trimmedCommandLine(run.rawCommandLine) == option;
}

[[noreturn]] void showHelpAndEnd(RunContext& run) {
  showHelpScreen(run.screen());
  stopNow();
}

void readSwitches(RunContext& run, const std::string& trimmed) {
  run.traceLine("Checking command line switches");
  try {
    evaluateSwitches(trimmed, run.options);
  } catch (const InfoTemplateError& error) {
    refuseRun(run.screen(),
              {error.what(),
               "Use /FMT:'template' with widths 0 to 32767.  (i.e.  /FMT:'@f1  @o1  @n1')"});
  }
  const WorkDriveChoice work = chooseWorkDrive(trimmed, run.startDirectory);
  if (!work.valid) {
    refuseRun(run.screen(), {"Invalid specification for work drive - " + work.drive,
                             "Work drive specification must be 'DRIVE:' format.  (i.e.  /WKD:)"});
  }
  run.options.workDrive = work.drive;
  run.options.workDriveGiven = work.given;
}

}  // namespace

void startUp(RunContext& run) {
  run.rawCommandLine = rawCommandLine(run.platform.environment.commandTail());
  openTraceWhenAsked(run);
  run.screen().clear();
  // The version check comes before the banner and before the home directory is looked for, so /VER
  // answers wherever the program starts; the test shows it needs no environment at all.
  if (asks(run, "/VER") || asksAlone(run, "--VERSION")) {
    showVersionBlock(run.screen());
    stopNow();
  }
  showStartBanner(run.screen());
  if (asksAlone(run, "--HELP")) {
    showHelpAndEnd(run);
  }

  run.stage = Stage::kFindingHome;
  run.startDirectory = dos::CURPATH(run.fs());
  run.homeDirectory = LocateHome(run, run.startDirectory);
  run.stage = Stage::kReadingCommandLine;
  // An empty line shows help only after the home directory is found, unlike --HELP.
  if (run.rawCommandLine.empty()) {
    showHelpAndEnd(run);
  }

  run.traceLine("Beginning command line parsing");
  const std::string trimmed = trimmedCommandLine(run.rawCommandLine);
  const auto paths = splitPaths(trimmed);
  // Fewer than two paths give no result and so the help screen; the test shows this for a single
  // archive path and for only /NL.
  if (!paths) {
    showHelpAndEnd(run);
  }
  run.screen().writeLine(kHelpHint);
  run.screen().newLine();
  run.options.archiveSpec = paths->archiveSpec;
  run.options.dirFile = paths->dirFile;
  validatePaths(run);
  readSwitches(run, trimmed);

  setUpWorkDirectory(run);
}

}  // namespace quillet
