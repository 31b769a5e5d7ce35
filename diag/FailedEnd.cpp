#include "diag/FailedEnd.h"

#include <string>

#include "dos/Numbers.h"
#include "run/RunContext.h"

namespace quillet {

void showFailedEnd(RunContext& run, int errorNumber) {
  Screen& screen = run.screen();
  screen.newLine();
  std::string line = "Quillet had to stop at once: error" + dos::printedNumber(errorNumber);
  if (!run.currentFile.empty()) {
    line += "with " + run.currentFile;
  }
  screen.writeLine(line);
  if (!run.workDirectory.empty()) {
    screen.writeLine("Remove " + run.workDirectory + " by hand if it is still there.");
  }
}

}  // namespace quillet
