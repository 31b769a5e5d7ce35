#pragma once

#include "platform/Clock.h"
#include "platform/CommandInterpreter.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/Keyboard.h"
#include "platform/Screen.h"

namespace quillet {

// Everything the program's logic may ask of the machine. Logic reaches the OS only through these.
struct Platform {
  FileSystem& fs;
  Screen& screen;
  Keyboard& keyboard;
  Clock& clock;
  Environment& environment;
  CommandInterpreter& shell;
};

}  // namespace quillet
