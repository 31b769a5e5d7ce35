/*
 * Writes one internal-error line, carrying the run's stage as a number, to the screen and to
 * QUILLET.ERR.
 */
#include "diag/InternalError.h"

#include <string>

#include "diag/ErrorFile.h"
#include "dos/Numbers.h"
#include "dos/TextLines.h"
#include "state/RunContext.h"

namespace quillet {

void reportInternalError(RunContext& run) {
  // The file is opened first, so a failure to open it raises before anything is shown.
  auto report = openErrorFile(run);
  const std::string line = "Program error... Notify author and report the following: Debug code:" +
                           dos::printedNumber(stageNumber(run.stage));
  run.screen().newLine();
  run.screen().writeLine(line);
  dos::writeLine(*report, line);
  report->close();
}

}  // namespace quillet
