#include "diag/ErrorTrap.h"

#include <new>
#include <stdexcept>
#include <string>

#include "diag/ErrorFile.h"
#include "diag/ErrorLines.h"
#include "diag/HostHints.h"
#include "dos/TextLines.h"
#include "platform/DosError.h"
#include "state/RunContext.h"

namespace quillet {

namespace {

// Unlike the usual stamp, the date is padded to the end of a 14-column print zone.
std::string errorLogLine(const LocalTime& now) {
  std::string date = stampDate(now);
  date.resize(14, ' ');
  return date + " - " + stampTime(now) + " --- ERROR --- Check QUILLET.ERR for info.";
}

}  // namespace

int runTimeErrorNumber(const std::exception& failure) {
  if (const auto* dosError = dynamic_cast<const DosError*>(&failure)) {
    return dosError->number();
  }
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) {
    return run_time_error::kOutOfMemory;
  }
  if (dynamic_cast<const std::out_of_range*>(&failure) != nullptr) {
    return run_time_error::kSubscriptOutOfRange;
  }
  return run_time_error::kInternalError;
}

void reportRunTimeError(RunContext& run, int errorNumber) {
  const std::string failed = run.currentFile();
  const ErrorLines lines = errorLinesFor(errorNumber, failed);
  auto report = openErrorFile(run);
  run.screen().newLine();
  run.screen().writeLine(lines.screen);
  dos::writeLine(*report, lines.file);
  if (run.log.isOpen()) {
    run.log.line(errorLogLine(run.platform.clock.now()));
  }
  report->close();
  // Access is granted on the host, by its paths: the operator needs the path to mend it.
  if (errorNumber == dos_error::kPathFileAccessError && !failed.empty()) {
    showHints(run, whereOnTheHost(run, failed));
  }
}

}  // namespace quillet
