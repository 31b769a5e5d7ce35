#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Screen.h"
#include "run/RunEnd.h"

namespace quillet {

// Thrown to stop the program where nothing has been made that needs cleaning up: the help screen,
// the version block, a refused command line, no home directory, a wait for another run that ended.
// The top of the program catches it. It is not a std::exception, so that no handler of failures
// catches it by mistake. Every other way out returns to the top.
struct StopNow {
  RunEnd end = RunEnd::kNormal;
};

[[noreturn]] inline void stopNow(RunEnd end = RunEnd::kNormal) {
  throw StopNow{end};
}

// Sounds the bell, shows the lines (and the hint lines beside the screen) and stops the program;
// for a run refused before anything exists.
[[noreturn]] void refuseRun(Screen& screen, std::initializer_list<std::string_view> lines,
                            RunEnd end = RunEnd::kRefused,
                            const std::vector<std::string>& hints = {});

}  // namespace quillet
