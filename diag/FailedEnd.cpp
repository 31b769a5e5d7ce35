/*
 * Prints the last-resort failure message with the error number and an optional detail. When the
 * work directory is known, it also tells the operator to remove it by hand.
 */
#include "diag/FailedEnd.h"

#include <string>

#include "dos/Numbers.h"
#include "state/RunContext.h"

namespace quillet {

void showFailedEnd(RunContext& run, int errorNumber, std::string_view detail) {
  Screen& screen = run.screen();
  screen.newLine();
  std::string line = "Quillet had to stop at once: error" + dos::printedNumber(errorNumber);
  if (!detail.empty()) {
    line += "- " + std::string(detail);
  }
  screen.writeLine(line);
  if (!run.workDirectory.empty()) {
    screen.writeLine("Remove " + run.workDirectory + " by hand if it is still there.");
  }
}

}  // namespace quillet
