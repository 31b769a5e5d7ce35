#include "run/StopNow.h"

namespace quillet {

void refuseRun(Screen& screen, std::initializer_list<std::string_view> lines) {
  screen.bell();
  for (const auto line : lines) {
    screen.writeLine(line);
  }
  stopNow();
}

}  // namespace quillet
