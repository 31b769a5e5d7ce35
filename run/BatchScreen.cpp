/*
 * Draws two parts of the batch screen. clearWorkArea overwrites each row of the message area with
 * blanks and puts the cursor back on its top row. showProgress rewrites the file counter in place.
 */
#include "run/BatchScreen.h"

#include <string>

#include "state/RunContext.h"

namespace quillet {

namespace {

constexpr int kWorkAreaTop = 6;
constexpr int kWorkAreaBottom = 22;
constexpr int kProgressRow = 4;
constexpr int kProgressColumn = 48;

}  // namespace

void clearWorkArea(RunContext& run) {
  run.traceLine("Clearing work area");
  Screen& screen = run.screen();
  const std::string blanks(85, ' ');
  for (int row = kWorkAreaTop; row <= kWorkAreaBottom; ++row) {
    screen.locate(row, 1);
    screen.writeLine(blanks);
  }
  screen.locate(kWorkAreaTop, 1);
}

void showProgress(RunContext& run, std::size_t n, std::size_t count) {
  Screen& screen = run.screen();
  screen.locate(kProgressRow, kProgressColumn);
  // These 30 blanks first wipe any longer counter text left from an earlier call.
  screen.write(std::string(30, ' '));
  screen.locate(kProgressRow, kProgressColumn);
  screen.write("Processing file " + std::to_string(n) + " of " + std::to_string(count));
}

}  // namespace quillet
