/*
 * Shows a refusal with the bell first, then its lines and the hints beside them, and throws
 * StopNow carrying the given end.
 */
#include "run/StopNow.h"

namespace quillet {

void refuseRun(Screen& screen, std::initializer_list<std::string_view> lines, RunEnd end,
               const std::vector<std::string>& hints) {
  screen.bell();
  for (const auto line : lines) {
    screen.writeLine(line);
  }
  for (const auto& line : hints) {
    screen.hint(line);
  }
  stopNow(end);
}

}  // namespace quillet
