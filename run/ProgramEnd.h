#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/Screen.h"

namespace quillet {

// Thrown to end the program: every way out unwinds to the top, which returns exit status 0. It is
// not a std::exception, so that no handler of failures catches it by mistake.
struct ProgramEnd {};

[[noreturn]] inline void endProgram() {
  throw ProgramEnd{};
}

// Sounds the bell, shows the lines and ends the program; for a run refused before anything exists.
[[noreturn]] void refuseRun(Screen& screen, std::initializer_list<std::string_view> lines);

}  // namespace quillet
