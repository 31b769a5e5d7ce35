#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/Screen.h"

namespace quillet {

// Thrown to stop the program where nothing has been made that needs cleaning up: the help screen,
// the version block, a refused command line, no home directory. The top of the program catches it
// and returns exit status 0. It is not a std::exception, so that no handler of failures catches it
// by mistake. Every other way out returns to the top.
struct StopNow {};

[[noreturn]] inline void stopNow() {
  throw StopNow{};
}

// Sounds the bell, shows the lines and stops the program; for a run refused before anything exists.
[[noreturn]] void refuseRun(Screen& screen, std::initializer_list<std::string_view> lines);

}  // namespace quillet
